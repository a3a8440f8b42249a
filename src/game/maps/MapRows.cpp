#include "game/maps/MapRows.h"

#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

namespace ty {

GameObject* MakeRow(Engine& engine, const GameObject& rowTemplate, Transform& content,
                    std::function<void()> onClick) {
    GameObject* row = engine.Instantiate(rowTemplate, &content);
    row->SetActive(true);
    if (Button* b = row->GetComponent<Button>(); b && onClick)
        b->onClick.AddListener(std::move(onClick));
    return row;
}

void ClearRows(Engine& engine, Transform& content) {
    for (int i = content.childCount() - 1; i >= 0; --i) {
        GameObject& row = content.GetChild(i)->gameObject();
        // Hidden at once, so a list rebuilt in the same frame never shows both.
        row.SetActive(false);
        engine.Destroy(&row);
    }
}

}  // namespace ty
