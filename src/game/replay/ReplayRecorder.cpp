#include "game/replay/ReplayRecorder.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "game/flow/GameManager.h"
#include "game/ragdoll/RagdollController.h"
#include "game/replay/ReplayVoxels.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundSystem.h"
#include "platform/io/SettingsStore.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "voxel/modifications/VoxelWorldStats.h"
#include "voxel/objects/DynamicVoxelObj.h"

namespace ty {
namespace {

// Marks a voxel object as watched. Its listeners are bound to it, so a copy of the
// object reports as itself.
class ReplayVoxelProbe : public Behaviour<ReplayVoxelProbe> {
public:
    ReplayRecorder* recorder = nullptr;
    void OnRemoved(std::span<const int> cells) {
        if (recorder) recorder->OnCellsRemoved(gameObject(), cells);
    }
    void OnFragment(GameObject* fragment) {
        if (recorder) recorder->OnFragment(gameObject(), fragment);
    }
    void OnIsolated(const NativeArray<uint16_t>& labels) {
        if (recorder)
            recorder->OnIsolated(gameObject(),
                                 {labels.Data(), static_cast<size_t>(labels.Length())});
    }
    void OnCut(DynamicVoxelObj*, VoxDestructionEventArgs&) {
        if (recorder) recorder->OnBeforeCut(gameObject());
    }
};

}  // namespace

ReplayRecorder& ReplayRecorder::Ensure(Engine& engine) {
    if (auto* r = engine.GetSystem<ReplayRecorder>()) return *r;
    PhysicsWorld::Get(engine);
    return *engine.AddSystem(std::make_unique<ReplayRecorder>());
}

void ReplayRecorder::OnFrameBegin(Engine& engine) {
    if (active_) ProbeVoxels(engine);
}

void ReplayRecorder::OnFixedStep(Engine& engine, float) {
    GameManager* gm = GameManager::instance.get();
    if (!active_ && gm && gm->_GameState == GameState::Ragdoll && gm->runStartTime >= 0.0 &&
        gm->runStartTime != startedFor_)
        Begin(engine, *gm);
    if (!active_) return;
    if (ShouldStop(engine, gm)) {
        active_ = false;
        return;
    }
    RecordPoses(engine);
    if (gm) RecordScore(engine, *gm);
}

void ReplayRecorder::Begin(Engine& engine, GameManager& gm) {
    active_ = true;
    capped_ = false;
    startedFor_ = gm.runStartTime;
    ids_.clear();
    tokens_.clear();
    lastPose_.clear();
    posed_.clear();
    cellsKept_.clear();
    ragdolls_.clear();
    clipIds_.clear();
    sounds_ = 0;
    ListenToSounds(engine);
    recording_.emplace();
    replay::Recording& r = *recording_;
    r.scene = engine.activeScene().name();
    r.fixedDeltaTime = engine.time().fixedDeltaTime;
    float maxSeconds = kDefaultMaxSeconds;
    if (const SettingsStore* s = engine.settings())
        maxSeconds = s->GetFloatInRange(kMaxSecondsKey, 1.0f, 3600.0f, kDefaultMaxSeconds);
    maxFrames_ = static_cast<uint32_t>(std::ceil(maxSeconds / r.fixedDeltaTime));
    // What the ledger already holds of this run goes into the first frame.
    ledgerSeen_ = 0;
    int ledgered = 0;
    for (const ScoreItem& i : gm.scoreLedger.items()) ledgered += i.points;
    lastScore_ = gm.scoreCount - ledgered;
    r.baseScore = lastScore_;
    for (RagdollController* rc : engine.FindObjectsOfType<RagdollController>(true)) {
        ragdolls_[rc->lifeToken().get()] = {rc->boneCracks, rc->boneScores.size()};
        r.baseBoneCracks += rc->boneCracks;
    }
    if (const auto* stats = engine.GetSystem<VoxelWorldStats>())
        r.baseCellsRemoved = stats->cellsRemoved;
    if (RagdollController* rc = gm._playerRagdoll.get(); rc && rc->plevis)
        r.pelvisBody = IdOf(rc->plevis->gameObject());
    ProbeVoxels(engine);
}

bool ReplayRecorder::ShouldStop(Engine& engine, const GameManager* gm) {
    if (!gm || gm->_GameState != GameState::Ragdoll || gm->runStartTime != startedFor_) return true;
    if (gm->runEndTime >= 0.0 && engine.time().time > gm->runEndTime + kTail + 1e-9) return true;
    if (recording_->frames.size() >= maxFrames_) {
        capped_ = true;
        return true;
    }
    return false;
}

void ReplayRecorder::Finish(Engine& engine) {
    if (!active_) return;
    if (const GameManager* gm = GameManager::instance.get()) RecordScore(engine, *gm);
    active_ = false;
}

uint32_t ReplayRecorder::IdOf(const GameObject& object) {
    const LifeToken* key = object.lifeToken().get();
    auto it = ids_.find(key);
    if (it != ids_.end()) return it->second;
    replay::Recording& r = *recording_;
    const auto id = static_cast<uint32_t>(r.bodies.size());
    r.bodies.push_back({object.name, static_cast<uint32_t>(r.frames.size())});
    lastPose_.emplace_back();
    posed_.push_back(false);
    cellsKept_.push_back(false);
    ids_.emplace(key, id);
    tokens_.push_back(object.lifeToken());
    return id;
}

void ReplayRecorder::RecordPoses(Engine& engine) {
    replay::Frame& f = recording_->frames.emplace_back();
    for (Rigidbody* rb : engine.FindObjectsOfType<Rigidbody>()) {
        const Transform& t = rb->transform();
        const uint32_t id = IdOf(rb->gameObject());
        const replay::Pose p = replay::Quantise(t.position(), t.rotation());
        if (posed_[id] && lastPose_[id] == p) continue;
        posed_[id] = true;
        lastPose_[id] = p;
        f.poses.push_back({id, p});
    }
}

replay::Event& ReplayRecorder::Push(replay::EventKind kind, uint32_t subject) {
    replay::Recording& r = *recording_;
    replay::Event& e = r.events.emplace_back();
    // Events of a step belong to the frame its poses are written in.
    e.frame = static_cast<uint32_t>(r.frames.empty() ? 0 : r.frames.size() - 1);
    e.kind = kind;
    e.subject = subject;
    return e;
}

void ReplayRecorder::RecordScore(Engine& engine, const GameManager& gm) {
    for (RagdollController* rc : engine.FindObjectsOfType<RagdollController>(true)) {
        auto [it, fresh] = ragdolls_.try_emplace(rc->lifeToken().get());
        RagdollSeen& seen = it->second;
        if (fresh) seen = {rc->boneCracks, rc->boneScores.size()};
        if (rc->boneCracks == seen.cracks && rc->boneScores.size() == seen.scores) continue;
        const uint32_t who = rc->plevis ? IdOf(rc->plevis->gameObject()) : replay::kNoBody;
        int unscored = rc->boneCracks - seen.cracks;
        for (size_t i = seen.scores; i < rc->boneScores.size(); ++i, --unscored) {
            replay::Event& e = Push(replay::EventKind::BoneCrack, who);
            e.a = rc->boneScores[i].partId;
            e.b = rc->boneScores[i].points;
        }
        for (; unscored > 0; --unscored) Push(replay::EventKind::BoneCrack, who).a = -1;
        seen = {rc->boneCracks, rc->boneScores.size()};
    }
    const auto items = gm.scoreLedger.items();
    auto push = [&](const ScoreItem& item) {
        replay::Event& e = Push(replay::EventKind::Score, replay::kNoBody);
        e.a = item.points;
        e.b = lastScore_ += item.points;
        e.score = item;
    };
    for (ledgerSeen_ = std::min(ledgerSeen_, items.size()); ledgerSeen_ < items.size();)
        push(items[ledgerSeen_++]);
    // A score set from outside the ledger still plays back to the same figure.
    if (gm.scoreCount != lastScore_)
        push({ScoreKind::Other, -1, 0.0f, gm.scoreCount - lastScore_, 0});
}

void ReplayRecorder::ListenToSounds(Engine& engine) {
    if (listening_) return;
    SoundSystem* sound = engine.GetSystem<SoundSystem>();
    if (!sound) return;
    listening_ = true;
    sound->onSoundStarted.AddListener(
        [self = std::weak_ptr<ReplayRecorder*>(self_)](const SoundStart& s) {
            if (auto me = self.lock()) (*me)->OnSound(s);
        });
}

void ReplayRecorder::OnSound(const SoundStart& sound) {
    // Interface clicks are no part of the run a replay shows.
    if (!active_ || !sound.gameTime) return;
    replay::Recording& r = *recording_;
    const std::string& name = sound.clip ? sound.clip->name() : std::string();
    auto [it, fresh] = clipIds_.try_emplace(name, static_cast<int32_t>(r.clips.size()));
    if (fresh) r.clips.push_back(name);
    replay::Event& e = Push(replay::EventKind::Sound, replay::kNoBody);
    e.a = it->second;
    e.b = static_cast<int32_t>(std::lround(std::max(0.0f, sound.volume) * 1000.0f));
    const replay::Pose p = replay::Quantise(sound.position, Quaternion::identity());
    std::copy(std::begin(p.position), std::end(p.position), std::begin(e.position));
    ++sounds_;
}

size_t ReplayRecorder::MemoryBytes() const {
    size_t n = 0;
    if (recording_) {
        const replay::Recording& r = *recording_;
        n += r.bodies.capacity() * sizeof(replay::Body);
        for (const replay::Body& b : r.bodies) n += b.name.capacity() > 15 ? b.name.capacity() : 0;
        n += r.frames.capacity() * sizeof(replay::Frame);
        for (const replay::Frame& f : r.frames) n += f.poses.capacity() * sizeof(replay::BodyPose);
        n += r.events.capacity() * sizeof(replay::Event);
        auto gridBytes = [](const replay::VoxelCells& g) {
            return g.cells.capacity() * sizeof(int32_t) + g.colors.capacity() +
                   g.palette.capacity() * sizeof(Color);
        };
        for (const replay::Event& e : r.events)
            n += e.cells.capacity() * sizeof(int32_t) + gridBytes(e.grid);
        n += r.startCells.capacity() * sizeof(replay::StartCells);
        for (const replay::StartCells& s : r.startCells) n += gridBytes(s.cells);
        n += r.clips.capacity() * sizeof(std::string);
    }
    // The maps: a node and a bucket pointer per entry, near enough.
    n += ids_.size() * (sizeof(void*) * 3 + sizeof(uint32_t)) + ids_.bucket_count() * sizeof(void*);
    n += ragdolls_.size() * (sizeof(void*) * 3 + sizeof(RagdollSeen));
    n += clipIds_.size() * (sizeof(void*) * 2 + sizeof(std::string) + sizeof(int32_t));
    n += tokens_.capacity() * sizeof(std::shared_ptr<LifeToken>);
    n += lastPose_.capacity() * sizeof(replay::Pose) +
         (posed_.capacity() + cellsKept_.capacity()) / 8;
    return n;
}

void ReplayRecorder::OnCellsRemoved(GameObject& object, std::span<const int> cells) {
    if (!active_) return;
    replay::Event& e = Push(replay::EventKind::CellsRemoved, IdOf(object));
    e.cells.assign(cells.begin(), cells.end());
}

void ReplayRecorder::OnIsolated(GameObject& object, std::span<const uint16_t> labels) {
    if (!active_) return;
    const auto* vo = object.GetComponent<VoxelObjBase>();
    // The labels were applied only when they matched the grid.
    if (!vo || !vo->CurrentVoxelData() ||
        static_cast<size_t>(vo->CurrentVoxelData()->voxels.Length()) != labels.size())
        return;
    std::vector<int32_t> lost;
    for (size_t i = 0; i < labels.size(); ++i)
        if (labels[i] > 1) lost.push_back(static_cast<int32_t>(i));
    if (lost.empty()) return;
    Push(replay::EventKind::CellsIsolated, IdOf(object)).cells = std::move(lost);
}

void ReplayRecorder::OnBeforeCut(GameObject& object) {
    if (!active_) return;
    const uint32_t id = IdOf(object);
    if (cellsKept_[id]) return;
    const auto* vo = object.GetComponent<VoxelObjBase>();
    if (!vo || !vo->CurrentVoxelData()) return;
    cellsKept_[id] = true;
    recording_->startCells.push_back({id, replay::CellsOf(*vo)});
}

void ReplayRecorder::OnFragment(GameObject& parent, GameObject* fragment) {
    if (!active_ || !fragment) return;
    const uint32_t parentId = IdOf(parent);
    const uint32_t fragmentId = IdOf(*fragment);
    replay::Event& e = Push(replay::EventKind::FragmentSpawned, parentId);
    e.a = static_cast<int32_t>(fragmentId);
    // Assigned its grid just before it was announced: these are the cells it was made of.
    if (const auto* vo = fragment->GetComponent<VoxelObjBase>(); vo && vo->CurrentVoxelData()) {
        e.grid = replay::CellsOf(*vo);
        cellsKept_[fragmentId] = true;
    }
    Probe(*fragment);
}

void ReplayRecorder::ProbeVoxels(Engine& engine) {
    for (DynamicVoxelObj* d : engine.FindObjectsOfType<DynamicVoxelObj>()) Probe(d->gameObject());
}

void ReplayRecorder::Probe(GameObject& g) {
    auto* d = g.GetComponent<DynamicVoxelObj>();
    if (!d) return;
    if (auto* probe = g.GetComponent<ReplayVoxelProbe>()) {
        probe->recorder = this;
        return;
    }
    auto* probe = g.AddComponent<ReplayVoxelProbe>();
    probe->recorder = this;
    d->onVoxelsRemoved.AddListener(probe, &ReplayVoxelProbe::OnRemoved);
    d->onFragmentSpawned.AddListener(probe, &ReplayVoxelProbe::OnFragment);
    d->onIsolationFragmentCreated.AddListener(probe, &ReplayVoxelProbe::OnFragment);
    d->onVoxelDestruction.AddListener(probe, &ReplayVoxelProbe::OnCut);
    d->onIsolationDataReturned.AddListener(probe, &ReplayVoxelProbe::OnIsolated);
}

}  // namespace ty
