/*
 * Ends the run for whatever carries an ILevelRunner: the finish time is recorded first, then
 * StopAndDoLineFollow goes out, and only then is the runner itself stopped.
 */
#include "track/stop_line.h"

#include "core/event_dispatcher.h"
#include "core/game_controller_state.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "player/player_interfaces.h"

void StopLine::OnTriggerEnter(rw::Collider& other) {
    ILevelRunner* runner = other.sceneObject().GetComponent<ILevelRunner>();
    if (!runner) return;
    GameControllerState::endLineTime = rw::Engine::Current().time().time;
    EventDispatcher::Push(EventID::StopAndDoLineFollow);
    runner->DoStop();
}
