#pragma once
// The public header of engine/sdk: the advertising, social and remote-configuration services as
// interfaces, the implementations this machine runs, and the system that owns them.

#include "engine/sdk/AdKind.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/HouseAdCatalog.h"
#include "engine/sdk/HouseAdNetwork.h"
#include "engine/sdk/HouseAdView.h"
#include "engine/sdk/HttpRemoteConfig.h"
#include "engine/sdk/LocalSocialSdk.h"
#include "engine/sdk/RemoteConfig.h"
#include "engine/sdk/RemoteConfigValues.h"
#include "engine/sdk/SdkSettings.h"
#include "engine/sdk/Secret.h"
#include "engine/sdk/SdkSystem.h"
#include "engine/sdk/SocialSdk.h"
