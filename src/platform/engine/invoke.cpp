#include "platform/engine/invoke.h"

namespace rw {
InvokeScheduler::~InvokeScheduler() = default;
void InvokeScheduler::RunDue() {}
void Component::Invoke(const std::string&, float, std::function<void()>) {}
void Component::InvokeRealtime(const std::string&, float, std::function<void()>) {}
void Component::InvokeRepeating(const std::string&, float, float, std::function<void()>) {}
void Component::CancelInvoke(const std::string&) {}
void Component::CancelInvoke() {}
bool Component::IsInvoking(const std::string&) const { return false; }
}  // namespace rw
