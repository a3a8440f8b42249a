#pragma once
// The replay's widgets: REPLAY and SAVE REPLAY once a run has ended, and while
// a replay plays its controls (play/pause, speeds, frame steps, the scrub bar,
// camera, exit), its score line and pop-ups and the list of its keys.
namespace ty {
class Engine;
class ReplayViewer;
}  // namespace ty

namespace ty::content {

// A canvas of its own over the game's, with the viewer that drives it.
ReplayViewer* BuildReplayPanel(Engine& e);

}  // namespace ty::content
