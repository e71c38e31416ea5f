#pragma once

#include "CurvePresetStore.h"
#include "TransferCurveNode.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

//==============================================================================
/** The strip of 100 curve preset slots, ten per page on ten pages.

    A click on a filled slot loads its curve through onPresetSelected; the gear on the hovered
    slot opens a menu to save the current curve (from getCurrentCurve) into the slot or delete it.
    All sizes are absolute pixels; only the slot pitch and the centre line follow the bar's size.
*/
class CurvePresetBar final : public juce::Component
{
public:
    /** Creates the store for the key (file key + "_presets.json") and loads it. */
    explicit CurvePresetBar (const juce::String& presetKey);
    ~CurvePresetBar() override;

    //==============================================================================
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    //==============================================================================
    /** Called with a slot's nodes (valid only during the call) when a filled slot is clicked. */
    std::function<void (const std::vector<orvan::TransferCurveNode>&)> onPresetSelected;

    /** Supplies the curve to save into a slot; while unset, saving is unavailable. */
    std::function<std::vector<orvan::TransferCurveNode>()> getCurrentCurve;

    /** Draws no slot as selected any more. A click marks its slot before onPresetSelected runs;
        the owner calls this when it refuses that slot's curve, so the slot was not loaded. */
    void clearSelection();

    CurvePresetStore store;

private:
    friend class CurvePresetBarTest;

    static constexpr int slotsPerPage = 10;
    static constexpr int numPages = 10;
    static constexpr float hitRadiusSquared = 600.0f; // a little larger than the 20 px disc
    static constexpr float arrowHotHalfSize = 15.0f;

    enum MenuItemIds
    {
        saveCurrentCurveId = 1,
        deletePresetId = 2
    };

    float centreY() const noexcept;
    float slotPitch() const noexcept;
    float slotCentreX (int pageSlot) const noexcept;
    bool isFilled (int index) const;

    void updateHover (juce::Point<float> position);
    int slotIndexAt (juce::Point<float> position) const;

    juce::PopupMenu createGearMenu (int index) const;
    void showGearMenu (int index);
    void handleGearMenuResult (int index, int result);

    /** The menu's callback: does nothing once the bar has gone. */
    static void deliverGearMenuResult (const juce::Component::SafePointer<CurvePresetBar>& bar, int index, int result);

    static void drawCurveThumbnail (juce::Graphics& g, juce::Rectangle<float> area,
                                    const std::vector<orvan::TransferCurveNode>& nodes);
    static void drawGearIcon (juce::Graphics& g, float cx, float cy, float radius);

    //==============================================================================
    int hoveredSlot = -1;      // page-relative 0..9, -1 for none
    int selectedSlot = -1;     // absolute 0..99 of the slot last loaded, -1 for none
    bool gearHovered = false;  // pointer inside the hovered slot's gear box
    int currentPage = 0;       // 0..9
    bool prevHovered = false;
    bool nextHovered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurvePresetBar)
};
