// Arbitrary bytes as the preset file: loading never crashes and always gives 100 slots; storing
// a curve afterwards writes a file that reads back with that curve and every other slot as it was.
#include "CurvePresetStore.h"
#include "FuzzInvariant.h"
#include "NodeComparison.h"
#include "PresetTestHome.h"
#include "TransferCurveShapes.h"

#include <cstdint>

using testing_helpers::fail;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static PresetTestHome home;
    const auto folder = CurvePresetStore::getPresetsFolder();
    (void) folder.deleteRecursively();
    (void) folder.createDirectory();

    CurvePresetStore probe ("fuzz");
    const auto file = probe.getPresetFile();
    (void) file.replaceWithData (data, size);

    CurvePresetStore store ("fuzz");
    if (store.slots.size() != 100)
        fail ("load did not give 100 slots");

    const auto before = store.slots;
    const auto curve = orvan::makeFlatCurve();
    store.storeSlot (0, curve, {});

    CurvePresetStore reread ("fuzz");
    if (reread.slots.size() != 100)
        fail ("a saved file did not give 100 slots");

    if (reread.slots[0].nodes.size() != curve.size() || reread.slots[0].nodes[1].inX != curve[1].inX
        || reread.slots[0].name != "Preset 1")
        fail ("the stored curve did not read back");

    for (size_t i = 1; i < 100; ++i)
    {
        const auto& a = before[i].nodes;
        const auto& b = reread.slots[i].nodes;
        if (a.size() != b.size() || before[i].name != reread.slots[i].name)
            fail ("another slot changed");
        if (! orvan::readsBackAsWritten (a, b))
            fail ("another slot's nodes changed");
    }

    return 0;
}
