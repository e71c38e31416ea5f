#pragma once

#include "ParameterValueQueue.h"

/** The parameter changes of one process call (IParameterChanges), filled by the caller with
    whatever values it wants the plug-in to meet. Room for a fixed number of parameters. */
class ParameterChangeList final : public Steinberg::Vst::IParameterChanges
{
public:
    static constexpr int capacity = 64;

    virtual ~ParameterChangeList() = default;

    /** Empties the list for the next process call. */
    void clear() noexcept { numQueues = 0; }

    /** Adds a point to the parameter's queue (made on first use); false when full. */
    bool add (Steinberg::Vst::ParamID id, Steinberg::int32 sampleOffset, double value);

    Steinberg::int32 PLUGIN_API getParameterCount() override { return numQueues; }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID& id,
                                                                   Steinberg::int32& index) override;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID interfaceId, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
    Steinberg::uint32 PLUGIN_API release() override { return references > 0 ? --references : 0; }

private:
    std::array<ParameterValueQueue, capacity> queues;
    Steinberg::int32 numQueues = 0;
    Steinberg::uint32 references = 1;
};
