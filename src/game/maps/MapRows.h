#pragma once
// Rows of the map lists (the level panel's file list, the file manager's own
// maps): copies of a row template under a content rect, rebuilt on every
// listing. Main thread only.
#include <functional>

namespace ty {

class Engine;
class GameObject;
class Transform;

// An active copy of `rowTemplate` under `content`; a click on the copy's
// button (when it has one) runs `onClick`.
GameObject* MakeRow(Engine& engine, const GameObject& rowTemplate, Transform& content,
                    std::function<void()> onClick);

// Every row under `content` goes: hidden now, destroyed at the end of the frame.
void ClearRows(Engine& engine, Transform& content);

}  // namespace ty
