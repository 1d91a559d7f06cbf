#pragma once
// The no-network pop-up (NetworkCheckerHub) as a template, built hidden under the persistent
// canvas.
namespace rw {
class Transform;
}
class NetworkCheckerHub;

NetworkCheckerHub& BuildNetworkCheckerHub(rw::Transform& parent);
