#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <set>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"

namespace ty {

namespace {
// Movement (pixels) before a parent's drag steals a press from a child.
constexpr float kDragThreshold = 10.0f;

// Calls f on the enabled pointer handlers of one object. The list is built before the first call
// because a handler may add, disable or destroy components. The Ref beside each handler is checked
// again just before its turn, so one that an earlier handler removed or disabled is skipped.
template <class F>
void Dispatch(GameObject& target, F&& f) {
    std::vector<std::pair<Ref<Component>, UiPointerHandler*>> handlers;
    for (Component* c : target.GetComponents<Component>())
        if (c->isActiveAndEnabled())
            if (auto* h = dynamic_cast<UiPointerHandler*>(c))
                handlers.emplace_back(Ref<Component>(c), h);
    for (auto& [ref, h] : handlers)
        if (Component* c = ref.get(); c && c->isActiveAndEnabled()) f(*h);
}

// Exact float comparison is enough here: Paint compares clips that were copied down the tree
// unchanged or cut once by a ScrollRect.
bool SameRect(const UiRect& a, const UiRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}  // namespace

// The null painter gives Paint() something to draw with until SetPainter installs another.
UiSystem::UiSystem(Engine& engine) : engine_(engine), painter_(std::make_unique<NullUiPainter>()) {}

UiSystem::~UiSystem() = default;

Vector2 UiSystem::screenSize() const {
    if (screenSource_) {
        Vector2 v = screenSource_();
        if (v.x > 0 && v.y > 0) return v;
    }
    if (screenSizeSet_) return screenSize_;
    Vector2 v{static_cast<float>(Screen::width(engine_)),
              static_cast<float>(Screen::height(engine_))};
    return v.x > 0 && v.y > 0 ? v : screenSize_;
}

// ---- layout ----

void UiSystem::Layout() {
    // Every call rebuilds the list from scratch, so a Node pointer taken earlier must not be used
    // after this.
    nodes_.clear();
    nodeIndex_.clear();
    Vector2 screen = screenSize();
    UiRect full{0, 0, screen.x, screen.y};
    struct Root {
        Canvas* canvas;
        UiRect rect;
        float scale;
        float depth;
    };
    std::vector<Root> world, overlay;
    Camera* camera = nullptr;
    // The main camera is looked up at most once per layout, and not at all when every canvas is an
    // overlay.
    bool cameraLooked = false;
    for (Canvas* c : engine_.FindObjectsOfType<Canvas>()) {
        GameObject* parent = c->gameObject().parentObject();
        if (c->gameObject().isTemplate()) continue;
        if (parent && parent->GetComponentInParent<Canvas>())
            continue;  // nested: laid out by its root
        if (c->renderMode == Canvas::RenderMode::ScreenSpaceOverlay) {
            c->visible_ = true;
            overlay.push_back({c, full, c->ComputeScale(screen), 0});
            continue;
        }
        if (!cameraLooked) {
            camera = Camera::main(engine_);
            cameraLooked = true;
        }
        // Stays hidden unless all the checks below pass. A canvas dropped by one of them adds no
        // nodes, so it is neither painted nor hit.
        c->visible_ = false;
        if (!camera) continue;
        // Pixels per metre at the canvas's distance, then a billboard rect around it.
        Vector3 at = c->transform().position();
        Vector3 p0 = camera->WorldToScreenPoint(at);
        if (p0.z <= camera->nearClipPlane) continue;
        // Projecting a second point one unit along the camera's up axis measures pixels per unit
        // at this depth. If the points land at (400, 300) and (400, 350), ppm is 50; a worldScale
        // of 0.01 gives scale 0.5, and a 200 x 100 canvas becomes 100 x 50 pixels. With a centred
        // pivot its rect starts at (350, 275).
        Vector3 p1 = camera->WorldToScreenPoint(at + camera->transform().up());
        float ppm = Vector2::Distance({p0.x, p0.y}, {p1.x, p1.y});
        float scale = ppm * c->worldScale;
        // Written as a negation so that a NaN scale is rejected along with zero and negative ones.
        if (!(scale > 0)) continue;
        auto* rt = c->GetComponent<RectTransform>();
        Vector2 size = (rt ? rt->sizeDelta : Vector2{100, 100}) * scale;
        Vector2 pivot = rt ? rt->pivot : Vector2{0.5f, 0.5f};
        c->visible_ = true;
        world.push_back(
            {c, {p0.x - pivot.x * size.x, p0.y - pivot.y * size.y, size.x, size.y}, scale, p0.z});
    }
    // World panels sit in the scene: far ones first, all under the overlays.
    std::stable_sort(world.begin(), world.end(),
                     [](const Root& a, const Root& b) { return a.depth > b.depth; });
    // The stable sort keeps canvases of equal sortingOrder in the order they were found.
    std::stable_sort(overlay.begin(), overlay.end(), [](const Root& a, const Root& b) {
        return a.canvas->sortingOrder < b.canvas->sortingOrder;
    });
    // World canvases go into nodes_ first, which puts them under every overlay both in painting
    // and in hit-testing.
    for (auto* list : {&world, &overlay}) {
        for (Root& r : *list) {
            r.canvas->currentScale_ = r.scale;
            LayoutTree(r.canvas->gameObject(), r.rect, r.scale, GroupState{}, full, true);
        }
    }
}

// Arranges the children by writing their anchors, pivots and positions, which LayoutTree then
// turns into rects. It works in unscaled canvas units, so the scale argument goes unused.
// LayoutTree calls it before computing the object's own rect, so a size fitted here counts in the
// same pass. A parent group has already stacked its children by then and sees the new size on the
// next layout.
void UiSystem::ApplyLayoutGroup(GameObject& g, float) {
    auto* lg = g.GetComponent<LayoutGroup>();
    if (!lg || !lg->enabled()) return;
    // Inactive children and those without a RectTransform take up no slot and no spacing.
    std::vector<RectTransform*> items;
    for (auto& ch : g.children())
        if (ch->activeSelf())
            if (auto* rt = ch->GetComponent<RectTransform>()) items.push_back(rt);
    float along = 0;
    int n = static_cast<int>(items.size());
    if (lg->kind == LayoutGroup::Kind::Vertical) {
        along = lg->padding.y;
        for (RectTransform* rt : items) {
            if (lg->stretchAcross) {
                rt->SetAnchors({0, 1}, {1, 1});
                // With anchors on both side edges, sizeDelta.x is added to the parent's width, so
                // a padding of 10 gives -20: ten units free on each side.
                rt->sizeDelta.x = -2 * lg->padding.x;
            } else {
                rt->SetAnchors({0.5f, 1}, {0.5f, 1});
            }
            rt->pivot = {0.5f, 1};
            // Positions run down from the top edge, hence the minus sign. With padding 10, spacing
            // 5 and two items 40 high, they land at -10 and -55.
            rt->setAnchoredPosition({0, -along});
            along += rt->sizeDelta.y + lg->spacing;
        }
        // Takes back the gap added after the last item. In the example above along goes from 100
        // to 95, and the bottom padding makes it 105.
        if (n > 0) along -= lg->spacing;
        along += lg->padding.y;
    } else if (lg->kind == LayoutGroup::Kind::Horizontal) {
        along = lg->padding.x;
        for (RectTransform* rt : items) {
            if (lg->stretchAcross) {
                rt->SetAnchors({0, 0}, {0, 1});
                rt->sizeDelta.y = -2 * lg->padding.y;
            } else {
                rt->SetAnchors({0, 0.5f}, {0, 0.5f});
            }
            rt->pivot = {0, 0.5f};
            // Same running sum as the vertical case, but positive, since items are anchored to the
            // left edge and advance to the right.
            rt->setAnchoredPosition({along, 0});
            along += rt->sizeDelta.x + lg->spacing;
        }
        if (n > 0) along -= lg->spacing;
        along += lg->padding.x;
    } else {
        // At least one column, because the count is used as a divisor below.
        int cols = std::max(1, lg->columns);
        for (int i = 0; i < n; ++i) {
            RectTransform* rt = items[static_cast<size_t>(i)];
            // Fills row by row: with 3 columns, item 5 goes to column 2 of row 1.
            int col = i % cols, row = i / cols;
            rt->SetAnchors({0, 1}, {0, 1});
            rt->pivot = {0, 1};
            rt->sizeDelta = lg->cellSize;
            rt->setAnchoredPosition(
                {lg->padding.x + static_cast<float>(col) * (lg->cellSize.x + lg->spacing),
                 -(lg->padding.y + static_cast<float>(row) * (lg->cellSize.y + lg->spacing))});
        }
        // Division rounded up: 7 items in 3 columns need (7 + 2) / 3 = 3 rows, and no items give 0
        // rows.
        int rows = (n + cols - 1) / cols;
        along = 2 * lg->padding.y + static_cast<float>(rows) * lg->cellSize.y +
                static_cast<float>(std::max(0, rows - 1)) * lg->spacing;
    }
    if (!lg->fitContent) return;
    if (auto* own = g.GetComponent<RectTransform>()) {
        bool horizontal = lg->kind == LayoutGroup::Kind::Horizontal;
        // Fits the size only where both anchors coincide. Between separated anchors sizeDelta is
        // an offset from the parent's size, so a full length would not fit there. Grids, like
        // vertical groups, fit their height.
        if (horizontal && own->anchorMin.x == own->anchorMax.x) own->sizeDelta.x = along;
        if (!horizontal && own->anchorMin.y == own->anchorMax.y) own->sizeDelta.y = along;
    }
}

// Lays out one object and then its active children, depth first. The group state is passed by
// value, so what a CanvasGroup changes reaches its descendants but not its siblings.
void UiSystem::LayoutTree(GameObject& g, const UiRect& parentRect, float scale, GroupState group,
                          const UiRect& clip, bool isRoot) {
    ApplyLayoutGroup(g, scale);
    auto* rt = g.GetComponent<RectTransform>();
    UiRect rect = parentRect;
    float childScale = scale;
    // A root keeps the rect and scale that Layout() worked out for it; its own localScale is not
    // applied.
    if (!isRoot) {
        if (rt) rect = rt->Compute(parentRect, scale);
        Vector3 ls = g.transform().localScale();
        if (ls.x != 1 || ls.y != 1) {
            Vector2 pv = rt ? rt->pivot : Vector2{0.5f, 0.5f};
            // Scales about the pivot, which must stay where it is on screen. For x 100, width 200,
            // pivot 0.5 and scale 2, the pivot is at 200, the width becomes 400 and x becomes 0.
            float px = rect.x + pv.x * rect.width, py = rect.y + pv.y * rect.height;
            rect.width *= ls.x;
            rect.height *= ls.y;
            rect.x = px - pv.x * rect.width;
            rect.y = py - pv.y * rect.height;
            // Children inherit a single number, so uneven scales are averaged: (2, 1) multiplies
            // the scale by 1.5.
            childScale = scale * (ls.x + ls.y) * 0.5f;
        }
    }
    if (rt) rt->rect_ = rect;

    if (auto* cg = g.GetComponent<CanvasGroup>(); cg && cg->enabled()) {
        // Starts afresh from this group's values, so an object under a faded or blocked parent can
        // be opaque and take input again.
        if (cg->ignoreParentGroups) {
            group = GroupState{cg->alpha, cg->interactable, cg->blocksRaycasts};
        } else {
            group.alpha *= cg->alpha;
            group.interactable = group.interactable && cg->interactable;
            group.blocks = group.blocks && cg->blocksRaycasts;
        }
    }

    bool raycast = false;
    bool clips = false;
    for (UiComponent* u : g.GetComponents<UiComponent>()) {
        if (!u->enabled()) continue;
        // Widgets read their rect and scale from these copies. A disabled component is skipped and
        // keeps the values of its last layout.
        u->rect_ = rect;
        u->scale_ = childScale;
        if (u->raycastTarget) raycast = true;
        if (auto* s = dynamic_cast<Selectable*>(u)) s->groupsAllow_ = group.interactable;
        if (dynamic_cast<ScrollRect*>(u)) clips = true;
    }
    // The size before the push is the index this node is about to get.
    nodeIndex_[&g] = nodes_.size();
    nodes_.push_back(
        Node{&g, rect, clip, group.alpha, childScale, group.interactable, group.blocks, raycast});

    // A ScrollRect clips its descendants but not itself, which is why its own node above was
    // stored with the incoming clip.
    UiRect childClip = clips ? UiRect::Intersect(clip, rect) : clip;
    for (auto& ch : g.children())
        if (ch->activeSelf()) LayoutTree(*ch, rect, childScale, group, childClip, false);
}

// ---- hit-testing ----

int UiSystem::HitNode(Vector2 p) const {
    // Runs from the last painted to the first. Decrementing inside the condition lets the unsigned
    // index stop after 0 without wrapping.
    for (size_t i = nodes_.size(); i-- > 0;) {
        const Node& n = nodes_[i];
        // blocks already combines the canvas groups above the node, so no walk up the parents is
        // needed.
        if (!n.raycast || !n.blocks) continue;
        if (n.rect.Contains(p) && n.clip.Contains(p)) return static_cast<int>(i);
    }
    return -1;
}

GameObject* UiSystem::Hit(Vector2 p) const {
    int i = HitNode(p);
    return i < 0 ? nullptr : nodes_[static_cast<size_t>(i)].object;
}

// Gives null for objects that the last layout did not reach, such as inactive ones.
const UiSystem::Node* UiSystem::NodeOf(const GameObject* g) const {
    auto it = nodeIndex_.find(g);
    return it == nodeIndex_.end() ? nullptr : &nodes_[it->second];
}

// Returns raw pointers, fit for queries made at once. Sending events goes through Dispatch, which
// guards against handlers that vanish midway.
std::vector<UiPointerHandler*> UiSystem::HandlersOn(GameObject& g) {
    std::vector<UiPointerHandler*> out;
    for (Component* c : g.GetComponents<Component>())
        if (c->isActiveAndEnabled())
            if (auto* h = dynamic_cast<UiPointerHandler*>(c)) out.push_back(h);
    return out;
}

// Climbs from an object to the nearest one with a suitable handler, starting with itself. With
// both flags false any enabled handler will do; if both were set, wantDrag would win. A null start
// gives null, so the result of Hit() can be passed straight in.
GameObject* UiSystem::HandlerObject(GameObject* from, bool wantDrag, bool wantScroll) {
    for (GameObject* g = from; g; g = g->parentObject()) {
        for (UiPointerHandler* h : HandlersOn(*g)) {
            if (wantDrag ? h->HandlesDrag() : wantScroll ? h->HandlesScroll() : true) return g;
        }
    }
    return nullptr;
}

bool UiSystem::IsPointerOverUi(Vector2 p) {
    Layout();
    // The open list has no nodes of its own, so its rows have to be tested apart from the tree.
    if (Dropdown* d = dropdown_.get()) {
        for (int i = 0; i < static_cast<int>(d->options.size()); ++i)
            if (DropdownItemRect(i).Contains(p)) return true;
    }
    return HitNode(p) >= 0;
}

bool UiSystem::IsPointerCaptured(int id) const {
    auto it = pointers_.find(id);
    // A press on empty screen, or one used up by the dropdown list, is down but has no target and
    // so does not count. After a parent takes over the drag, dragTarget alone keeps the pointer
    // captured.
    return it != pointers_.end() && it->second.down &&
           (it->second.pressTarget || it->second.dragTarget);
}

bool UiSystem::PointerPosition(int id, Vector2& out) const {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return false;
    out = it->second.position;
    return true;
}

// ---- dispatch ----

PointerEventData UiSystem::EventFor(int id, const PointerState& s, Vector2 delta) const {
    return PointerEventData{id, s.position, s.pressPosition, delta};
}

void UiSystem::SendDown(GameObject& target, const PointerEventData& e) {
    Dispatch(target, [&](UiPointerHandler& h) { h.OnPointerDown(e); });
}
void UiSystem::SendUp(GameObject& target, const PointerEventData& e) {
    Dispatch(target, [&](UiPointerHandler& h) { h.OnPointerUp(e); });
}
void UiSystem::SendClick(GameObject& target, const PointerEventData& e) {
    Dispatch(target, [&](UiPointerHandler& h) { h.OnPointerClick(e); });
}

// Turns one sample into press, drag and release by comparing it with the stored state. A sample
// that both moves and lifts is delivered as a drag first and then a release, so the last stretch
// of movement is not lost.
void UiSystem::UpdatePointer(int id, PointerState& s, Vector2 position, bool down, float scroll) {
    Vector2 delta = position - s.position;
    s.position = position;
    if (!s.down && down) {
        PressPointer(id, s);
    } else if (s.down && (delta.x != 0 || delta.y != 0)) {
        DragPointer(id, s, delta);
    }
    if (s.down && !down) ReleasePointer(id, s);
    // Scrolling needs no press: it goes to the nearest object upwards from the pointer that
    // handles scroll, and other handlers on that object are passed over.
    if (scroll != 0) {
        Layout();
        if (GameObject* target = HandlerObject(Hit(position), false, true)) {
            PointerEventData e = EventFor(id, s);
            Dispatch(*target, [&](UiPointerHandler& h) {
                if (h.HandlesScroll()) h.OnScroll(e, scroll);
            });
        }
    }
}

// Starts a press and clears whatever the previous one left. The state is complete before SendDown,
// since the handlers can call back into this system.
void UiSystem::PressPointer(int id, PointerState& s) {
    s.down = true;
    s.pressPosition = s.position;
    s.eligibleForClick = true;
    s.dragging = false;
    s.pressHit = s.pressTarget = s.dragTarget = nullptr;
    // An open list gets the press first. Having used it up, the pointer stays down with no target,
    // so no drag or click follows.
    if (DropdownPointerDown(s.position)) {
        s.eligibleForClick = false;
        return;
    }
    Layout();
    GameObject* hit = Hit(s.position);
    GameObject* target = HandlerObject(hit, false, false);
    // Pressing anything other than the focused field ends its edit; pressing the field again keeps
    // the focus.
    if (InputField* f = focused_.get(); f && (!target || target->GetComponent<InputField>() != f))
        Focus(nullptr);
    GameObject* drag = HandlerObject(hit, true, false);
    // The innermost object is kept as well as its handler, because a later drag search has to
    // start from there.
    s.pressHit = hit;
    s.pressTarget = target;
    // A widget's own drag starts at once; a parent's (a scroll list) only past the threshold.
    s.dragTarget = (drag && drag == target) ? drag : nullptr;
    if (target) SendDown(*target, EventFor(id, s));
}

void UiSystem::DragPointer(int id, PointerState& s, Vector2 delta) {
    if (!s.dragging) {
        if (!s.dragTarget) {
            // The distance is measured from the press, not from the last sample. A move from (100,
            // 100) to (106, 108) is exactly 10 pixels and starts the drag.
            if (Vector2::Distance(s.position, s.pressPosition) < kDragThreshold) return;
            s.dragging = true;
            GameObject* drag = HandlerObject(s.pressHit.get(), true, false);
            // With nothing to drag, dragging stays true so that the search is not repeated during
            // this press, and the pressed widget can still be clicked.
            if (!drag) return;
            s.dragTarget = drag;
            // The child gets its up now and loses its click. Clearing pressTarget keeps
            // ReleasePointer from sending it a second up.
            if (GameObject* press = s.pressTarget.get(); press && press != drag) {
                SendUp(*press, EventFor(id, s));
                s.pressTarget = nullptr;
                s.eligibleForClick = false;
            }
        }
        s.dragging = true;
    }
    if (GameObject* d = s.dragTarget.get()) {
        // The delta covers this step alone; movement made before the threshold is not replayed to
        // the new drag target.
        PointerEventData e = EventFor(id, s, delta);
        Dispatch(*d, [&](UiPointerHandler& h) { h.OnDrag(e); });
    }
}

// Copies what it needs and resets the state before sending anything, so handlers already see this
// pointer as released.
void UiSystem::ReleasePointer(int id, PointerState& s) {
    s.down = false;
    PointerEventData e = EventFor(id, s);
    Ref<GameObject> target = s.pressTarget;
    bool click = s.eligibleForClick;
    s.pressHit = s.pressTarget = s.dragTarget = nullptr;
    s.dragging = false;
    s.eligibleForClick = false;
    if (GameObject* t = target.get()) SendUp(*t, e);
    if (!click || !target) return;
    // The up handlers may have moved or hidden things, so the click is judged against a new
    // layout. It is sent if the release point leads to the same handler object as the press, which
    // lets a press on a button's label and a release on its edge count.
    Layout();
    if (HandlerObject(Hit(e.position), false, false) == target.get()) SendClick(*target.get(), e);
}

void UiSystem::InjectPointer(int id, Vector2 position, bool down) {
    auto [it, inserted] = pointers_.try_emplace(id);
    // A new pointer starts where it appears, so its first delta is zero and not a jump from the
    // origin.
    if (inserted) it->second.position = position;
    it->second.injected = true;
    UpdatePointer(id, it->second, position, down, 0);
    // The mouse entry stays after an up because hover is computed from its position.
    if (!down && id != kMousePointerId) pointers_.erase(id);
}

void UiSystem::OnFrameBegin(Engine&) {
    polled_.clear();
    if (pointerSource_) pointerSource_(polled_);
    std::set<int> seen;
    for (const UiPointer& p : polled_) {
        auto [it, inserted] = pointers_.try_emplace(p.id);
        // Injected pointers, including held scripted ones, are driven by their callers, so a
        // polled sample with the same id is ignored.
        if (it->second.injected) continue;
        if (inserted) it->second.position = p.position;
        seen.insert(p.id);
        UpdatePointer(p.id, it->second, p.position, p.down, p.scroll);
    }
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (it->second.injected || seen.count(it->first)) {
            ++it;
            continue;
        }
        // A pointer that vanished while down is released at its last position before it is
        // forgotten; otherwise its widget would stay pressed.
        if (it->second.down) ReleasePointer(it->first, it->second);
        it = pointers_.erase(it);
    }
    for (LookArea* a : engine_.FindObjectsOfType<LookArea>()) a->Tick(*this);
    SyncKeyboardBlock();  // the focused field may have gone away
    // Handlers and look areas may have changed the tree, so the hover test needs new rects.
    Layout();
    UpdateHoverAndTints();
}

// ---- by name ----

GameObject* UiSystem::FindUiObject(std::string_view name) {
    Layout();
    auto matches = [&](GameObject* g) {
        // Matches a path from its right end: for "Menu/Play" the object must be named Play and its
        // direct parent Menu. Names further up are not checked.
        std::string_view rest = name;
        for (;;) {
            size_t slash = rest.rfind('/');
            std::string_view last = slash == std::string_view::npos ? rest : rest.substr(slash + 1);
            if (!g || g->name != last) return false;
            if (slash == std::string_view::npos) return true;
            rest = rest.substr(0, slash);
            g = g->parentObject();
        }
    };
    GameObject* first = nullptr;
    for (const Node& n : nodes_) {
        if (!matches(n.object)) continue;
        // Kept as a fallback, so that ScriptTarget can log why the object cannot be pressed
        // instead of saying that it is missing.
        if (!first) first = n.object;
        // Prefer a copy that would take the press.
        GameObject* target = HandlerObject(n.object, false, false);
        const Node* tn = target ? NodeOf(target) : nullptr;
        if (tn && tn->blocks) {
            bool ok = true;
            for (Selectable* s : target->GetComponents<Selectable>())
                ok = ok && s->IsInteractable();
            if (ok) return n.object;
        }
    }
    return first;
}

// Finds the object that a scripted action should go to, or logs the reason and returns null. It
// does not test whether something else covers the object, so a widget behind another panel can
// still be operated by name.
GameObject* UiSystem::ScriptTarget(std::string_view name, const char* what) {
    GameObject* obj = FindUiObject(name);
    std::string quoted = "\"" + std::string(name) + "\"";
    if (!obj) {
        Log::Warning(std::string("Interface ") + what + ": no active interface object named " +
                     quoted);
        return nullptr;
    }
    GameObject* target = HandlerObject(obj, false, false);
    if (!target) {
        Log::Warning(std::string("Interface ") + what + ": nothing on " + quoted +
                     " takes pointer input");
        return nullptr;
    }
    const Node* n = NodeOf(target);
    if (!n || !n->blocks) {
        Log::Warning(std::string("Interface ") + what + ": " + quoted +
                     " is under a canvas group that lets input through");
        return nullptr;
    }
    for (Selectable* s : target->GetComponents<Selectable>()) {
        if (!s->IsInteractable()) {
            Log::Warning(std::string("Interface ") + what + ": " + quoted + " is not interactable");
            return nullptr;
        }
    }
    // Like a real press, a scripted one ends another field's edit and closes an open list, though
    // it picks no option.
    if (InputField* f = focused_.get(); f && target->GetComponent<InputField>() != f)
        Focus(nullptr);
    CloseDropdown();
    return target;
}

bool UiSystem::Press(std::string_view name) {
    GameObject* t = ScriptTarget(name, "press");
    if (!t) return false;
    // The down or up handler may destroy the object, so the Ref is checked again before each later
    // event.
    Ref<GameObject> target(t);
    Vector2 c = NodeOf(t)->rect.center();
    PointerEventData e{nextScriptPointer_++, c, c, {}};
    SendDown(*t, e);
    if (target) SendUp(*target.get(), e);
    if (target) SendClick(*target.get(), e);
    return true;
}

bool UiSystem::PointerDown(std::string_view name) {
    std::string key(name);
    // Holding the same name twice releases the first hold, so its widget gets an up before the new
    // down.
    if (scriptPointers_.count(key)) PointerUp(name);
    GameObject* t = ScriptTarget(name, "down");
    if (!t) return false;
    int id = nextScriptPointer_++;
    scriptPointers_[key] = id;
    PointerState& s = pointers_[id];
    // Marked as injected so that OnFrameBegin does not release it for being absent from the polled
    // list.
    s.injected = true;
    s.position = s.pressPosition = NodeOf(t)->rect.center();
    s.down = true;
    s.eligibleForClick = true;
    s.pressHit = t;
    s.pressTarget = t;
    GameObject* drag = HandlerObject(t, true, false);
    s.dragTarget = drag == t ? t : nullptr;
    SendDown(*t, EventFor(id, s));
    return true;
}

bool UiSystem::PointerUp(std::string_view name) {
    // The name must be spelled as it was for PointerDown, since the text itself is the key.
    auto it = scriptPointers_.find(name);
    if (it == scriptPointers_.end()) {
        Log::Warning("Interface up: \"" + std::string(name) + "\" is not held down");
        return false;
    }
    int id = it->second;
    scriptPointers_.erase(it);
    auto pit = pointers_.find(id);
    if (pit == pointers_.end()) return false;
    // Copied and removed from both maps before the handlers run, so a handler may press the same
    // name again.
    PointerState s = pit->second;
    pointers_.erase(pit);
    PointerEventData e = EventFor(id, s);
    if (GameObject* t = s.pressTarget.get()) {
        SendUp(*t, e);
        // There is no hit test at release, unlike in ReleasePointer; the object is clicked
        // wherever it is by now.
        if (s.eligibleForClick && s.pressTarget) SendClick(*s.pressTarget.get(), e);
    }
    return true;
}

bool UiSystem::SetJoystick(std::string_view name, Vector2 direction) {
    // The prefix keeps a joystick hold apart from a PointerDown on the same name.
    std::string key = "joystick:" + std::string(name);
    auto held = scriptPointers_.find(key);
    // Anything shorter than about a millionth counts as zero. Releasing a joystick that is not
    // held succeeds and does nothing.
    if (direction.sqrMagnitude() < 1e-12f) {
        if (held == scriptPointers_.end()) return true;
        int id = held->second;
        scriptPointers_.erase(held);
        auto pit = pointers_.find(id);
        if (pit == pointers_.end()) return true;
        PointerState s = pit->second;
        pointers_.erase(pit);
        if (GameObject* t = s.pressTarget.get()) SendUp(*t, EventFor(id, s));
        return true;
    }
    GameObject* obj = FindUiObject(name);
    GameObject* target = obj ? HandlerObject(obj, true, false) : nullptr;
    OnScreenJoystick* stick = target ? target->GetComponent<OnScreenJoystick>() : nullptr;
    if (!stick) {
        Log::Warning("Interface joystick: no active joystick named \"" + std::string(name) + "\"");
        return false;
    }
    UiRect r = stick->screenRect();  // by value: handlers below may destroy the stick
    Vector2 center = r.center();
    // A new hold starts if there is none yet, if its pointer is gone, or if the stick itself no
    // longer reports being held. Otherwise the existing finger is moved.
    if (held == scriptPointers_.end() || !pointers_.count(held->second) || !stick->isHeld()) {
        if (held != scriptPointers_.end()) pointers_.erase(held->second);
        int id = nextScriptPointer_++;
        scriptPointers_[key] = id;
        PointerState& s = pointers_[id];
        s.injected = true;
        s.position = s.pressPosition = center;
        s.down = true;
        // eligibleForClick is left false, so this finger never turns into a click.
        s.pressHit = s.pressTarget = s.dragTarget = target;
        SendDown(*target, EventFor(id, s));
        held = scriptPointers_.find(key);
    }
    int id = held->second;
    PointerState& s = pointers_[id];
    // A direction of length 1 reaches half the shorter side. In a 200 x 160 rect the radius is 80,
    // so (0.5, 0) puts the finger 40 pixels right of the centre.
    float radius = std::max(1.0f, std::min(r.width, r.height) * 0.5f);
    Vector2 p = center + direction * radius;
    Vector2 delta = p - s.position;
    s.position = p;
    PointerEventData e = EventFor(id, s, delta);
    if (GameObject* d = s.dragTarget.get()) Dispatch(*d, [&](UiPointerHandler& h) { h.OnDrag(e); });
    return true;
}

bool UiSystem::EnterText(std::string_view name, std::string_view text) {
    GameObject* t = ScriptTarget(name, "text");
    InputField* f = t ? t->GetComponent<InputField>() : nullptr;
    if (!f) {
        if (t) Log::Warning("Interface text: \"" + std::string(name) + "\" is not an input field");
        return false;
    }
    Focus(f);
    f->SetText(std::string(text));
    // Dropping the focus is what raises the field's end-of-edit event.
    Focus(nullptr);
    return true;
}

// ---- text input ----

void UiSystem::Focus(InputField* field) {
    InputField* old = focused_.get();
    // Focusing the same field again raises no end-of-edit. A destroyed field reads as null, so
    // clearing the focus then returns here, and the keyboard block is lifted by SyncKeyboardBlock
    // in OnFrameBegin.
    if (old == field) return;
    focused_ = Ref<InputField>(field);
    SyncKeyboardBlock();
    // Raised last, so listeners find the new focus in place and may change it again.
    if (old) old->RaiseEndEdit();
}

void UiSystem::SyncKeyboardBlock() {
    // Keys typed into a field must not also walk or ragdoll the character.
    bool want = wantsTextInput();
    // Input is told only when the state changes, not on every frame.
    if (want == blockingKeys_) return;
    if (Input* input = engine_.GetSystem<Input>()) input->SetKeyboardBlocked(want);
    blockingKeys_ = want;
}

InputField* UiSystem::focusedField() const { return focused_.get(); }

bool UiSystem::wantsTextInput() const {
    InputField* f = focused_.get();
    // A field that is disabled or inactive keeps the focus but takes no text and does not block
    // the keys.
    return f && f->isActiveAndEnabled();
}

void UiSystem::SubmitText(std::string_view utf8) {
    if (InputField* f = focused_.get(); f && f->isActiveAndEnabled()) f->Append(utf8);
}

// Backspace edits the field; Enter and Escape both end the edit and leave the text as it stands.
void UiSystem::SubmitKey(UiKey key) {
    InputField* f = focused_.get();
    if (!f) return;
    if (key == UiKey::Backspace)
        f->Backspace();
    else
        Focus(nullptr);
}

// ---- dropdown list ----

void UiSystem::OpenDropdown(Dropdown* d) { dropdown_ = Ref<Dropdown>(d); }

void UiSystem::CloseDropdown() { dropdown_ = nullptr; }

Dropdown* UiSystem::openDropdown() const { return dropdown_.get(); }

// Rows are as large as the dropdown itself, y grows upwards, and option 0 is on top whichever way
// the list opens.
UiRect UiSystem::DropdownItemRect(int index) const {
    Dropdown* d = dropdown_.get();
    if (!d) return {};
    const UiRect& r = d->screenRect();
    int n = static_cast<int>(d->options.size());
    float h = r.height;
    // With r.y 100 and rows 30 high, three options need 90 and fit below: option 0 at y 70, option
    // 2 at y 10. A fourth would reach -20, so the list opens upwards, from option 3 at y 130 to
    // option 0 at y 220.
    if (r.y - static_cast<float>(n) * h >= 0)  // room below: open downwards
        return {r.x, r.y - static_cast<float>(index + 1) * h, r.width, h};
    return {r.x, r.yMax() + static_cast<float>(n - 1 - index) * h, r.width, h};
}

// Returns true when the open list has used up the press. A list whose dropdown was disabled or
// hidden is closed without taking it.
bool UiSystem::DropdownPointerDown(Vector2 p) {
    Dropdown* d = dropdown_.get();
    if (!d) return false;
    if (!d->isActiveAndEnabled()) {
        CloseDropdown();
        return false;
    }
    int chosen = -1;
    for (int i = 0; i < static_cast<int>(d->options.size()) && chosen < 0; ++i)
        if (DropdownItemRect(i).Contains(p)) chosen = i;
    // Anywhere else closes the list and is used up by it.
    CloseDropdown();
    // The list is closed first, so a listener that opens another one from SetValue does not have
    // it closed again.
    if (chosen >= 0) d->SetValue(chosen);
    return true;
}

// Draws the open list over the whole tree and outside any clip, using the same row rects as the
// hit tests.
void UiSystem::PaintDropdown(UiPainter& painter) {
    Dropdown* d = dropdown_.get();
    if (!d || !d->isActiveAndEnabled()) return;
    float s = d->canvasScale();
    Vector2 mouse;
    bool hasMouse = PointerPosition(kMousePointerId, mouse);
    UiTextStyle style;
    style.size = d->fontSize * s;
    style.color = d->textColor;
    style.alignment = TextAnchor::MiddleLeft;
    for (int i = 0; i < static_cast<int>(d->options.size()); ++i) {
        UiRect r = DropdownItemRect(i);
        bool lit = i == d->value() || (hasMouse && r.Contains(mouse));
        painter.FillRect(r, lit ? d->itemHighlightColor : d->listColor, 0);
        // Leaves 16 canvas units free on each side; a row narrower than 32 gets a text width of
        // zero, not a negative one.
        UiRect inner{r.x + 16 * s, r.y, std::max(0.0f, r.width - 32 * s), r.height};
        painter.Text(inner, d->options[static_cast<size_t>(i)], style);
    }
}

// ---- painting ----

void UiSystem::UpdateHoverAndTints() {
    GameObject* hover = nullptr;
    if (auto it = pointers_.find(kMousePointerId); it != pointers_.end())
        hover = HandlerObject(Hit(it->second.position), false, false);
    for (const Node& n : nodes_)
        for (Graphic* g : n.object->GetComponents<Graphic>()) {
            g->tint_ = Color::white();
            g->grey_ = false;
        }
    for (const Node& n : nodes_) {
        for (Selectable* s : n.object->GetComponents<Selectable>()) {
            s->hovered_ = n.object == hover;
            Graphic* g = s->targetGraphic.get();
            if (!g) g = n.object->GetComponent<Graphic>();
            if (!g) continue;
            g->tint_ = s->CurrentTint();
            g->grey_ = s->greyWhenDisabled && !s->IsInteractable();
        }
    }
}

void UiSystem::Paint(UiPainter* painter) {
    // A painter passed in is used for this call only; the installed one stays in place.
    UiPainter& p = painter ? *painter : *painter_;
    Layout();
    UpdateHoverAndTints();
    Vector2 screen = screenSize();
    UiRect full{0, 0, screen.x, screen.y};
    p.Begin(screen);
    double now = engine_.time().unscaledTime;
    bool clipped = false;
    UiRect current = full;
    for (const Node& n : nodes_) {
        // This skips the node and not its branch: a child whose group ignores its parents has its
        // own alpha and may still be drawn.
        if (n.alpha <= 0) continue;
        auto parts = n.object->GetComponents<UiComponent>();
        if (parts.empty()) continue;
        // Each node's clip is already cut by those above it, so at most one is pushed at a time.
        // It is swapped only when the rect changes, and the full screen needs none.
        if (!SameRect(n.clip, current)) {
            if (clipped) p.PopClip();
            clipped = !SameRect(n.clip, full);
            if (clipped) p.PushClip(n.clip);
            current = n.clip;
        }
        UiPaintContext ctx{p, *this, n.scale, n.alpha, now};
        for (UiComponent* u : parts)
            if (u->enabled()) u->Paint(ctx);
    }
    // Must come before the dropdown, which would otherwise be cut by the last node's clip.
    if (clipped) p.PopClip();
    PaintDropdown(p);
    p.End();
}

}  // namespace ty
