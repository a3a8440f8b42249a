#pragma once
// The interface system: each frame it lays out every active Canvas (sorted by
// sortingOrder, parents before children), hit-tests the pointers top-most
// first, sends pointer down / up / click / drag / scroll to the widgets,
// ticks the look areas, and on request paints the tree with a UiPainter.
//
// Who drives whom: the engine calls OnFrameBegin (install the input system
// before this one so its pointers are fresh); the pointer source (set by
// whoever owns input) lists the pointers each frame; scripts and tests press
// widgets by name through the same dispatch. The renderer's overlay callback
// calls Paint() with the ImGui painter; headless runs never need to paint.
//
// Hit-testing: the first object, back to front, whose rect holds the point,
// that carries an enabled raycast target, lies inside every clip above it and
// sits under no canvas group with blocksRaycasts off. Events go to the nearest
// object from there up that has a UiPointerHandler (all of its handlers get
// them). Alpha never affects hits: a fully transparent panel still takes input.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiTypes.h"

namespace ty {

class Engine;
class GameObject;
class Canvas;
class Dropdown;
class InputField;

enum class UiKey { Backspace, Enter, Escape };

class UiSystem : public EngineSystem {
public:
    // Pointer ids at and above this belong to scripted presses.
    static constexpr int kScriptPointerBase = 1000;

    explicit UiSystem(Engine& engine);
    ~UiSystem() override;

    // ---- screen ----
    // Called each layout. Without one: the size set below, else the renderer's Screen
    // (the window's drawable size; 1280 x 720 headless).
    void SetScreenSizeSource(std::function<Vector2()> source) { screenSource_ = std::move(source); }
    void SetScreenSize(Vector2 size) {
        screenSize_ = size;
        screenSizeSet_ = true;
    }
    Vector2 screenSize() const;

    // ---- input ----
    // Fills the list with every pointer present this frame (the mouse even when up).
    // A pointer that was down and is missing is released where it was last seen.
    using PointerSource = std::function<void(std::vector<UiPointer>&)>;
    void SetPointerSource(PointerSource source) { pointerSource_ = std::move(source); }
    // Moves, presses or releases one pointer now, through hit-testing. Pointers injected
    // here are left alone by the pointer source; an up forgets a touch (not the mouse).
    void InjectPointer(int id, Vector2 screenPosition, bool down);
    // Typing for the focused input field (see UiTextInput.h for the window's). While a
    // field has focus the Input system's keys read as released.
    void SubmitText(std::string_view utf8);
    void SubmitKey(UiKey key);
    bool wantsTextInput() const;
    InputField* focusedField() const;
    // Whether a hit-testable interface object lies under this point (for the game's own clicks).
    bool IsPointerOverUi(Vector2 screenPosition);
    // Whether this pointer pressed an interface object and still holds it.
    bool IsPointerCaptured(int id) const;
    // Current position of a pointer present this frame.
    bool PointerPosition(int id, Vector2& out) const;

    // ---- by name (scripts, tests) ----
    // The named object's handler gets down, up and click at its centre, as a finger
    // would give them. False (logged) when the object is missing, inactive, behind a
    // canvas group that lets input through, or not interactable.
    bool Press(std::string_view name);
    // Holds a scripted finger down on the named object until PointerUp(name).
    bool PointerDown(std::string_view name);
    bool PointerUp(std::string_view name);
    // Holds the named joystick at `direction` (zero releases it); goes through its drag path.
    bool SetJoystick(std::string_view name, Vector2 direction);
    // Focuses the named input field, replaces its text and ends the edit.
    bool EnterText(std::string_view name, std::string_view text);
    // First active object with this name (or "parent/child" path) under an active canvas.
    GameObject* FindUiObject(std::string_view name);

    // ---- frame ----
    void OnFrameBegin(Engine& engine) override;
    // Lays out every active canvas now (done before each dispatch and paint).
    void Layout();
    // Paints the whole tree with `painter`, or with the installed painter when null.
    void Paint(UiPainter* painter = nullptr);
    void SetPainter(std::unique_ptr<UiPainter> painter) { painter_ = std::move(painter); }
    UiPainter* painter() const { return painter_.get(); }

    // Every button click, after the button's own listeners (a click sound).
    Event<> onButtonClick;

    // ---- used by the widgets ----
    void Focus(InputField* field);
    void OpenDropdown(Dropdown* dropdown);
    void CloseDropdown();
    Dropdown* openDropdown() const;
    // Rect of option `index` of the open dropdown's list.
    UiRect DropdownItemRect(int index) const;
    Engine& engine() const { return engine_; }

private:
    struct Node {
        GameObject* object;
        UiRect rect;
        UiRect clip;
        float alpha;
        float scale;
        bool interactable;
        bool blocks;
        bool raycast;
    };
    struct PointerState {
        Vector2 position;
        Vector2 pressPosition;
        bool down = false;
        bool injected = false;
        bool eligibleForClick = false;
        bool dragging = false;
        Ref<GameObject> pressHit;     // the object hit at the press
        Ref<GameObject> pressTarget;  // the handler object that took the down
        Ref<GameObject> dragTarget;
        Ref<GameObject> hover;
    };
    struct GroupState {
        float alpha = 1;
        bool interactable = true;
        bool blocks = true;
    };

    void LayoutTree(GameObject& g, const UiRect& parentRect, float scale, GroupState group,
                    const UiRect& clip, bool isRoot);
    void ApplyLayoutGroup(GameObject& g, float scale);
    int HitNode(Vector2 p) const;
    GameObject* Hit(Vector2 p) const;
    const Node* NodeOf(const GameObject* g) const;
    static GameObject* HandlerObject(GameObject* from, bool wantDrag, bool wantScroll);
    static std::vector<UiPointerHandler*> HandlersOn(GameObject& g);

    void UpdatePointer(int id, PointerState& s, Vector2 position, bool down, float scroll);
    void PressPointer(int id, PointerState& s);
    void ReleasePointer(int id, PointerState& s);
    void DragPointer(int id, PointerState& s, Vector2 delta);
    bool DropdownPointerDown(Vector2 p);
    PointerEventData EventFor(int id, const PointerState& s, Vector2 delta = {}) const;
    void SendDown(GameObject& target, const PointerEventData& e);
    void SendUp(GameObject& target, const PointerEventData& e);
    void SendClick(GameObject& target, const PointerEventData& e);
    GameObject* ScriptTarget(std::string_view name, const char* what);
    void UpdateHoverAndTints();
    void PaintDropdown(UiPainter& painter);
    void SyncKeyboardBlock();

    Engine& engine_;
    std::function<Vector2()> screenSource_;
    Vector2 screenSize_{1280, 720};
    bool screenSizeSet_ = false;
    PointerSource pointerSource_;
    std::map<int, PointerState> pointers_;
    std::map<std::string, int, std::less<>> scriptPointers_;
    int nextScriptPointer_ = kScriptPointerBase;
    std::vector<Node> nodes_;
    std::unordered_map<const GameObject*, size_t> nodeIndex_;
    std::vector<UiPointer> polled_;
    std::unique_ptr<UiPainter> painter_;
    Ref<InputField> focused_;
    Ref<Dropdown> dropdown_;
    float dropdownScale_ = 1;
    bool blockingKeys_ = false;
};

}  // namespace ty
