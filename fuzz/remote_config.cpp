// The remote configuration document (what a server sends) and the SDK settings file, on hostile
// text. A parsed document must answer every typed read without a fault.

#include "fuzz/FuzzSupport.h"

#include "engine/sdk/RemoteConfigValues.h"
#include "engine/sdk/SdkSettings.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text = fuzz::Bytes(data, size);
    Log& log = fuzz::QuietLog();

    std::string error;
    if (auto values = RemoteConfigValues::Parse(text, RemoteConfigValues::kDefaultMaxBytes, error)) {
        values->SetLog(&log);
        if (size > RemoteConfigValues::kDefaultMaxBytes) fuzz::Broken("a document over the size limit was taken");
        for (const char* key : {"", "a", "level", "ads_enabled", "coins", "interval"}) {
            values->HasKey(key);
            values->GetBool(key);
            values->GetInt(key);
            values->GetFloat(key);
            values->GetString(key);
        }
    } else if (error.empty()) {
        fuzz::Broken("a refused document without a reason");
    }

    SdkSettings::Parse(text, "fuzz", log);
    return 0;
}
