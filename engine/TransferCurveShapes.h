#pragma once

#include "TransferCurveNode.h"

#include <juce_core/juce_core.h>

namespace orvan
{

/** The ready-made transfer curves: every node list the plug-in makes up itself rather than
    takes from the user, a saved state or a preset file. */

/** The flat pair (no pitch change at any level): the processor's curve until it is given one. */
TransferCurve makeFlatCurve();

/** The flat-ended rise from output 0 at the quietest level to 1 at the loudest, which "reset
    all" gives. */
TransferCurve makeRisingCurve();

/** The curve editor's shapes: 0 "Linear", 1 "S-Curve", 2 "Inverted", 3 "Step", 4 "Flat"
    (the flat pair); any other index gives no nodes. */
TransferCurve makePresetCurve (int shapeIndex);

/** A random curve: a first node low at x = 0, one or two nodes in between, a last node high at
    x = 1, each with handles around it. The draws come in a fixed order, so a generator with
    the same seed gives the same curve. */
TransferCurve makeRandomCurve (juce::Random& random);

} // namespace orvan
