// Arbitrary bytes as the preset file: loading never crashes and always gives 100 slots; storing
// a curve afterwards writes a file that reads back with that curve and every other slot as it was.
#include "CurvePresetStore.h"
#include "TransferCurveShapes.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
    [[noreturn]] void fail (const char* what)
    {
        std::fprintf (stderr, "invariant broken: %s\n", what);
        __builtin_trap();
    }

    bool sameValue (float a, float b) { return a == b || ! std::isfinite (a); } // non-finite is written as null

    struct Home
    {
        juce::File home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getChildFile ("OrvanPresetFuzz-" + juce::String (juce::Time::currentTimeMillis()));
        Home()
        {
            (void) home.createDirectory();
            setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        }
    };
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static Home home;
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
        for (size_t k = 0; k < a.size(); ++k)
            if (! (sameValue (a[k].x, b[k].x) && sameValue (a[k].y, b[k].y) && sameValue (a[k].inX, b[k].inX)
                   && sameValue (a[k].inY, b[k].inY) && sameValue (a[k].outX, b[k].outX) && sameValue (a[k].outY, b[k].outY)))
                fail ("another slot's nodes changed");
    }

    return 0;
}
