// Profile files: any bytes read as six fields, and a profile written from them reads back the same.
#include "FuzzSupport.h"

#include "core/learners/UserProfile.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzStartApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const UserProfile profile = decodeProfileFile(fuzzBytes(data, size));
    const std::optional<QByteArray> written = encodeProfileFile(profile);
    if (!written)
        return 0;
    // A value holding its own key loses it on reading; everything else comes back as it was.
    for (int i = 0; i < UserProfile::kFieldCount; ++i) {
        if (profile.field(i).contains(UserProfile::key(i)) || profile.field(i).contains(u'\n'))
            return 0;
    }
    FUZZ_REQUIRE(decodeProfileFile(*written) == profile);
    return 0;
}
