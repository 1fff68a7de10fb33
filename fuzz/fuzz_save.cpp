// The save file reader on arbitrary bytes: it must never crash, hang or allocate without bound, and whatever it
// accepts must write back to a stream it accepts again, which then writes back to the same bytes. The repair
// must cope with any record the reader accepts.

#include "save/SaveDataCodec.h"
#include "save/SaveDataRepair.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace game;
    nrbf::Result<SaveData> decoded = DecodeSaveData(std::span(data, size));
    if (!decoded) {
        if (decoded.GetError().message.empty()) std::abort();
        return 0;
    }
    const std::vector<std::uint8_t> written = EncodeSaveData(decoded.Value());
    nrbf::Result<SaveData> again = DecodeSaveData(written);
    if (!again || EncodeSaveData(again.Value()) != written) std::abort();
    RepairSaveData(decoded.Value(), SaveRepairInputs {10, 8, {0, 4}, 10});
    return 0;
}
