#pragma once

#include <juce_graphics/juce_graphics.h>

/** Every colour the window and its components draw with, each named once after what it is
    for. A value shared by several parts is one entry when they show the same thing. */
namespace orvan::palette
{

//==============================================================================
// Shared by several parts of the window

inline const juce::Colour accent { 0xffff9966 };      // title, headings, the curve, the level marker, knob fills, orange tracks
inline const juce::Colour caption { 0xffc5a088 };     // control captions, the plot's labels and its handle dots
inline const juce::Colour grip { 0xfffff0e7 };        // what the pointer takes hold of: slider thumbs and the curve's nodes
inline const juce::Colour controlText { 0xffe7f0ff }; // text in the boxes and on the reset buttons
inline const juce::Colour buttonFace { 0xff3a4454 };  // the curve's and the randomiser's reset buttons
inline const juce::Colour outline { 0xff3a4454 };     // the plot's border and an empty preset slot's ring
inline const juce::Colour majorLine { 0xff2b3240 };   // the plot's major grid lines and the line above the preset bar
inline const juce::Colour highlight { 0xffffffff };   // the picked node, the readout's text, the gear under the pointer
inline const juce::Colour coolAccent { 0xff7cc7ff };  // a hovered page arrow, the options panel's title and ticks

//==============================================================================
// The window: header bar, left column and the controls in them

inline const juce::Colour windowTop { 0xff1f1a15 };     // the background gradient, top
inline const juce::Colour windowBottom { 0xff0f0a05 };  // and bottom
inline const juce::Colour panel { 0xff1a1510 };         // header bar and left column
inline const juce::Colour versionText { 0xff7a6a5a };
inline const juce::Colour headingRule { 0xff3a3024 };   // the line under each section heading
inline const juce::Colour delayCaption { 0xffc5a08a };
inline const juce::Colour delayTrack { 0xffffcc7c };
inline const juce::Colour boxBackground { 0xff262c36 }; // combo boxes

//==============================================================================
// The curve editor

inline const juce::Colour plotBackground { 0xff14181f };
inline const juce::Colour minorLine { 0xff202632 };       // minor grid lines, and semitone lines that are no octave
inline const juce::Colour centreLine { 0xff4a5568 };      // no pitch change
inline const juce::Colour levelMarkerHalo { 0x66ff9966 }; // the accent, translucent
inline const juce::Colour handleLine { 0xff54647c };      // from a node to its handles
inline const juce::Colour pickedHandle { 0xffffd6b8 };
inline const juce::Colour hint { 0xff606a7a };            // the mouse hint in the plot's corner
inline const juce::Colour readoutFill { 0xcc0f141c };     // behind the level and pitch under the pointer

//==============================================================================
// The preset bar

inline const juce::Colour presetBarBackground { 0xff0f1318 };
inline const juce::Colour pageArrow { 0xff5a6a7a };
inline const juce::Colour presetLabel { 0xff6a7a8a };       // slot numbers and the page
inline const juce::Colour slotDisc { 0xff1a2530 };          // also the gear's hole, where the disc shows through
inline const juce::Colour hoveredSlotDisc { 0xff2a3a4a };
inline const juce::Colour selectedSlotDisc { 0xff3a4a5a };
inline const juce::Colour filledSlotOutline { 0xff5a7a9a };
inline const juce::Colour emptySlotPlus { 0xff4a5a6a };
inline const juce::Colour slotGear { 0xffaabbcc };
inline const juce::Colour slotThumbnail { 0xffaaccee };     // a filled slot's curve

//==============================================================================
// The randomiser: its strip of buttons and the options panel

inline const juce::Colour dieFace { 0xff4a5568 };
inline const juce::Colour dieInk { 0xffffcc66 };
inline const juce::Colour optionsButtonFace { 0xff2a3444 };
inline const juce::Colour optionsButtonText { 0xff8899aa };
inline const juce::Colour optionsBackground { 0xff1c2230 };
inline const juce::Colour optionsBorder { 0xff4a5565 };
inline const juce::Colour optionsTitleBand { 0xff252d3a };
inline const juce::Colour optionsGroupText { 0xff6090b0 };
inline const juce::Colour optionsSeparator { 0xff2a3545 }; // lines between groups
inline const juce::Colour optionText { 0xffd0d8e0 };       // beside each toggle
inline const juce::Colour closeButtonFace { 0xff4a3535 };
inline const juce::Colour closeButtonText { 0xffdddddd };

} // namespace orvan::palette
