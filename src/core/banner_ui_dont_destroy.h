#pragma once
// Carries the interface around the banner advert across all scenes; no behaviour of its own.
#include "core/singleton.h"

class BannerUIDontDestroy : public Utils::Singleton<BannerUIDontDestroy> {};
