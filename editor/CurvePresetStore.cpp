/*
 * Keeps 100 preset slots in memory and in a JSON file in the user's Documents folder, which every
 * store with the same key shares. load replaces the slots from the file and records them as
 * lastSynced. storeSlot and clearSlot change one slot, mark it touched and call save. save
 * re-reads the file, lays over it only the slots that are touched or differ from lastSynced,
 * writes it, and on success makes slots and lastSynced equal to what was written. A file that
 * cannot be parsed is copied aside before it is overwritten.
 */
#include "CurvePresetStore.h"

#include "NumberText.h"

#include <algorithm>
#include <cstring>

namespace
{
    // save uses this to find slots changed in memory without storeSlot or clearSlot.
    bool sameSlot (const CurvePresetSlot& a, const CurvePresetSlot& b)
    {
        if (a.name != b.name || a.nodes.size() != b.nodes.size())
            return false;

        // Bitwise, so that a slot holding NaNs still compares equal to itself.
        return a.nodes.empty()
            || std::memcmp (a.nodes.data(), b.nodes.data(), a.nodes.size() * sizeof (orvan::TransferCurveNode)) == 0;
    }
} // namespace

CurvePresetStore::CurvePresetStore (const juce::String& key)
    : presetKey (key)
{
    load();
}

juce::File CurvePresetStore::getPresetsFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile ("OrvanSound")
        .getChildFile ("Presets");
}

juce::File CurvePresetStore::getPresetFile() const
{
    return getPresetsFolder().getChildFile (presetKey + "_presets.json");
}

void CurvePresetStore::load()
{
    slots.clear();
    // The slots start free, and parsing goes into a separate vector, so a missing or unparsable
    // file leaves all 100 slots free.
    slots.resize ((size_t) numSlots);

    const auto file = getPresetFile();

    if (file.existsAsFile())
    {
        std::vector<CurvePresetSlot> read;
        if (parseSlots (file.loadFileAsString(), read))
            slots = std::move (read);
    }

    // Memory now matches the file, so no change is pending.
    lastSynced = slots;
    touched.fill (false);
}

void CurvePresetStore::save()
{
    const auto file = getPresetFile();

    // Start from what the file holds now, so that slots written by other windows since this
    // store last synced are kept.
    std::vector<CurvePresetSlot> merged;
    bool readFromFile = false;

    if (file.existsAsFile())
    {
        readFromFile = parseSlots (file.loadFileAsString(), merged);

        // Never destroy a file we cannot read; if it cannot be kept aside, leave it alone and
        // keep the change in memory.
        if (! readFromFile && ! keepUnreadableCopy (file))
            return;
    }

    // With no readable file the base is lastSynced, not slots, so the loop below still applies
    // only this store's own changes.
    if (! readFromFile)
        merged = lastSynced;

    // touched catches a change that leaves a slot as lastSynced had it. Example: clearing a slot
    // that was free here but that another window filled since still clears it in the file.
    for (size_t i = 0; i < (size_t) numSlots; ++i)
        if (touched[i] || ! sameSlot (slots[i], lastSynced[i]))
            merged[i] = slots[i];

    const auto folder = getPresetsFolder();

    // The result is ignored; a missing folder makes the write below fail.
    if (! folder.exists())
        (void) folder.createDirectory();

    // replaceWithText writes a temporary sibling and moves it over the file.
    if (! file.replaceWithText (toJson (merged), false, false, "\r\n"))
        return;

    // Reached only after a successful write. slots now also holds the other windows' slots; on
    // failure touched and lastSynced stay, so the next save retries.
    slots = merged;
    lastSynced = std::move (merged);
    touched.fill (false);
}

void CurvePresetStore::storeSlot (int index, const std::vector<orvan::TransferCurveNode>& nodes, const juce::String& name)
{
    if (! isValidIndex (index))
        return;

    auto& slot = slots[(size_t) index];
    slot.nodes = nodes;
    // Index 4 with an empty name becomes "Preset 5".
    slot.name = name.isEmpty() ? "Preset " + juce::String (index + 1) : name;
    touched[(size_t) index] = true;

    save();
}

void CurvePresetStore::clearSlot (int index)
{
    if (! isValidIndex (index))
        return;

    auto& slot = slots[(size_t) index];
    slot.nodes.clear();
    slot.name.clear();
    touched[(size_t) index] = true;

    save();
}

const std::vector<orvan::TransferCurveNode>& CurvePresetStore::getSlotNodes (int index) const
{
    // A static empty list, so a reference can be returned for a bad index.
    static const std::vector<orvan::TransferCurveNode> noNodes;
    return isValidIndex (index) ? slots[(size_t) index].nodes : noNodes;
}

//==============================================================================
bool CurvePresetStore::parseSlots (const juce::String& text, std::vector<CurvePresetSlot>& result)
{
    // The framework's number reader overflows on such an exponent: a damaged file, kept aside.
    if (orvan::hasOverlongExponent (text))
        return false;

    // Text that is not valid JSON, or has no "slots" array, yields a null array pointer below.
    const auto root = juce::JSON::parse (text);
    const auto* entries = root.getProperty ("slots", {}).getArray();

    if (entries == nullptr)
        return false;

    result.clear();
    result.resize ((size_t) numSlots);

    // Entries beyond 100 are dropped; missing ones leave their slots free.
    const int count = std::min (entries->size(), numSlots);

    for (int i = 0; i < count; ++i)
    {
        const auto& entry = entries->getReference (i);
        auto& slot = result[(size_t) i];

        // getProperty gives the default for an entry that is not an object.
        slot.name = entry.getProperty ("name", {}).toString();
        slot.nodes = orvan::curveFromVar (entry.getProperty ("nodes", {}));
    }

    return true;
}

juce::String CurvePresetStore::toJson (const std::vector<CurvePresetSlot>& slotsToWrite)
{
    juce::Array<juce::var> entries;
    entries.ensureStorageAllocated ((int) slotsToWrite.size());

    for (const auto& slot : slotsToWrite)
    {
        auto entry = std::make_unique<juce::DynamicObject>();
        entry->setProperty ("name", slot.name);
        entry->setProperty ("nodes", orvan::curveToVar (slot.nodes));
        // release hands the object to the var, which keeps it alive from here on.
        entries.add (juce::var (entry.release()));
    }

    auto root = std::make_unique<juce::DynamicObject>();
    root->setProperty ("slots", entries);

    return juce::JSON::toString (juce::var (root.release()));
}

bool CurvePresetStore::keepUnreadableCopy (const juce::File& file)
{
    const auto folder = file.getParentDirectory();
    const auto baseName = file.getFileName() + ".unreadable";

    auto target = folder.getChildFile (baseName);

    for (int n = 2; target.exists(); ++n)
        target = folder.getChildFile (baseName + "-" + juce::String (n));

    // A failed copy makes save give up without writing.
    return file.copyFileTo (target);
}
