#pragma once
// The feedback panel (InAppReviewHub) as a template: a dimmed screen with a card that slides up
// from below the bottom edge, five star buttons, a text box, submit and close. Built hidden.
namespace rw {
class Transform;
}
class InAppReviewHub;

// Builds under a full-screen parent (the level HUD canvas).
InAppReviewHub& BuildInAppReviewHub(rw::Transform& parent);
