#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#include <array>

/** One parameter's automation points for one process call, as a host hands them to
    IAudioProcessor::process. Holds a few points in place (no allocation); lives on the
    caller's stack or inside a ParameterChangeList, so reference counting never deletes it. */
class ParameterValueQueue final : public Steinberg::Vst::IParamValueQueue
{
public:
    static constexpr int capacity = 8;

    explicit ParameterValueQueue (Steinberg::Vst::ParamID id = 0) : parameterId (id) {}
    virtual ~ParameterValueQueue() = default;

    /** Starts over for another parameter. */
    void reset (Steinberg::Vst::ParamID id) noexcept;

    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return parameterId; }
    Steinberg::int32 PLUGIN_API getPointCount() override { return numPoints; }
    Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                            Steinberg::Vst::ParamValue& value) override;
    /** Takes any value as it is, NaN and values outside 0..1 included: that is what it is for. */
    Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                            Steinberg::int32& index) override;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID interfaceId, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
    Steinberg::uint32 PLUGIN_API release() override { return references > 0 ? --references : 0; }

private:
    struct Point
    {
        Steinberg::int32 offset = 0;
        Steinberg::Vst::ParamValue value = 0.0;
    };

    Steinberg::Vst::ParamID parameterId;
    std::array<Point, capacity> points {};
    Steinberg::int32 numPoints = 0;
    Steinberg::uint32 references = 1;
};
