#pragma once
// The remote-configuration service as the game sees it: a fetch with user and app attributes, a
// notification when the fetch has completed, and typed reads of the fetched values with
// defaults. HttpRemoteConfig is the implementation this machine runs.
//
// - Whatever goes wrong (no address set, no network, a timeout, a broken or oversized document,
//   a value of the wrong type) reads as the caller's defaults; nothing throws.
// - FetchCompleted is raised on the main thread, in a later frame than FetchConfigs, once per
//   fetch. A fetch asked for while one is running is answered by the running one.
// - The values can carry secrets (app keys): they are never written to the log.
// Threading: main thread only (the network work happens on a thread of the implementation's own).

#include "engine/core/Event.h"
#include "engine/sdk/RemoteConfigValues.h"

#include <map>
#include <string>

// Attributes sent with a fetch (the server may choose values by them); empty is fine.
using RemoteAttributes = std::map<std::string, std::string>;

enum class ConfigOrigin { Default, Remote };
enum class ConfigRequestStatus { Success, Failed };

struct ConfigResponse {
    ConfigOrigin requestOrigin = ConfigOrigin::Default;
    ConfigRequestStatus status = ConfigRequestStatus::Failed;
    // Why the fetch failed, for the log; never holds any of the fetched values.
    std::string error;
};

class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;

    Event<const ConfigResponse&> FetchCompleted;

    virtual void FetchConfigs(const RemoteAttributes& user, const RemoteAttributes& app) = 0;
    // The values of the last completed fetch; empty before it, and after a failed one.
    virtual const RemoteConfigValues& AppConfig() const = 0;
};
