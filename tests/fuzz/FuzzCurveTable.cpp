// Arbitrary node lists, sizes and step counts: the table must stay finite and within 0..1.
#include "TransferCurveNode.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // The 8-byte header holds a 2-byte table size, then a 4-byte step count, then two bytes that
    // are skipped.
    if (size < 8)
        return 0;

    int16_t tableSize = 0;
    int32_t steps = 0;
    std::memcpy (&tableSize, data, 2);
    std::memcpy (&steps, data + 2, 4);
    data += 8;
    size -= 8;

    orvan::TransferCurve nodes;
    // Up to 64 nodes are copied as raw bytes, and a leftover partial node is ignored.
    while (size >= sizeof (orvan::TransferCurveNode) && nodes.size() < 64)
    {
        orvan::TransferCurveNode node;
        std::memcpy (&node, data, sizeof (node));
        nodes.push_back (node);
        data += sizeof (node);
        size -= sizeof (node);
    }

    // n ranges from −4096 to 4096. For zero or a negative n, one entry is still allocated holding
    // the −7 marker, which must stay untouched.
    const int n = tableSize % 4097;
    std::vector<float> table ((size_t) std::max (n, 1), -7.0f);
    orvan::buildCurveTable (nodes, table.data(), n, steps % 9000);

    for (int j = 0; j < n; ++j)
        if (! (table[(size_t) j] >= 0.0f && table[(size_t) j] <= 1.0f))
            __builtin_trap();

    if (n <= 0 && table[0] != -7.0f)
        __builtin_trap();

    return 0;
}
