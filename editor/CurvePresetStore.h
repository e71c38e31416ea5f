#pragma once

#include "TransferCurveNode.h"

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

/** One curve preset slot: a name and a node list. No nodes means the slot is free. */
struct CurvePresetSlot
{
    juce::String name;                           // kept and written back, shown nowhere
    std::vector<orvan::TransferCurveNode> nodes; // in stored or file order; empty = free
};

//==============================================================================
/** The 100 curve preset slots, mirrored in a JSON file under the user's Documents folder.

    Message thread only. The file is read once on construction; every change rewrites it.
    Several stores (one per open editor window) may share the file: before writing, a store
    re-reads the file and lays only the slots it changed itself over what is there, so a slot
    saved from another window survives. A file that exists but is not a preset file is copied
    aside (".unreadable") before it is overwritten.
*/
class CurvePresetStore final
{
public:
    static constexpr int numSlots = 100;

    /** Copies the key (the file is key + "_presets.json") and loads the file. */
    explicit CurvePresetStore (const juce::String& key);

    /** Documents/OrvanSound/Presets. Creates nothing. */
    static juce::File getPresetsFolder();

    /** The preset file in getPresetsFolder(). Creates nothing. */
    juce::File getPresetFile() const;

    /** Replaces all slots with the file's content; a missing or unreadable file gives 100 free slots. */
    void load();

    /** Writes the slots to the file: the file is re-read first and only the slots this store
        changed since it last read or wrote the file are laid over it. Afterwards `slots` holds
        what the file holds. A failed write keeps the changes for the next save.
    */
    void save();

    /** Copies nodes into a slot, names it ("Preset " + number when name is empty) and saves.
        Indexes outside 0..99 are ignored and write nothing.
    */
    void storeSlot (int index, const std::vector<orvan::TransferCurveNode>& nodes, const juce::String& name);

    /** Frees a slot (no nodes, empty name) and saves. Indexes outside 0..99 are ignored. */
    void clearSlot (int index);

    /** The slot's nodes, or one shared empty list for an index outside 0..99. */
    const std::vector<orvan::TransferCurveNode>& getSlotNodes (int index) const;

    //==============================================================================
    juce::String presetKey;              // the file is presetKey + "_presets.json"
    std::vector<CurvePresetSlot> slots;  // always 100 entries; entry i is slot number i + 1

private:
    static bool isValidIndex (int index) noexcept { return index >= 0 && index < numSlots; }

    /** Parses preset file text into 100 slots; false when it is not a preset file. */
    static bool parseSlots (const juce::String& text, std::vector<CurvePresetSlot>& result);
    static juce::String toJson (const std::vector<CurvePresetSlot>& slotsToWrite);

    /** Copies an unreadable preset file to a fresh sibling so that overwriting it loses nothing. */
    static bool keepUnreadableCopy (const juce::File& file);

    std::vector<CurvePresetSlot> lastSynced;       // the slots as the file held them at the last load or save
    std::array<bool, numSlots> touched {};         // slots stored or cleared since the last successful save

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurvePresetStore)
};
