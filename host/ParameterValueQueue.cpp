/*
 * Holds one parameter's points for a process call in a fixed array and hands them out by index, as
 * IParamValueQueue asks. reset readies the queue for another parameter without clearing the array,
 * because numPoints alone bounds what getPoint will read.
 */
#include "ParameterValueQueue.h"

void ParameterValueQueue::reset (Steinberg::Vst::ParamID id) noexcept
{
    parameterId = id;
    numPoints = 0;
}

Steinberg::tresult PLUGIN_API ParameterValueQueue::getPoint (Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                                             Steinberg::Vst::ParamValue& value)
{
    if (index < 0 || index >= numPoints)
        return Steinberg::kResultFalse;

    sampleOffset = points[(size_t) index].offset;
    value = points[(size_t) index].value;
    return Steinberg::kResultTrue;
}

Steinberg::tresult PLUGIN_API ParameterValueQueue::addPoint (Steinberg::int32 sampleOffset,
                                                             Steinberg::Vst::ParamValue value, Steinberg::int32& index)
{
    // A full queue refuses further points rather than dropping an earlier one: with a capacity of
    // 8, the ninth addPoint answers kResultFalse and leaves index unset.
    if (numPoints >= capacity)
        return Steinberg::kResultFalse;

    index = numPoints++;
    points[(size_t) index] = { sampleOffset, value };
    return Steinberg::kResultTrue;
}

Steinberg::tresult PLUGIN_API ParameterValueQueue::queryInterface (const Steinberg::TUID interfaceId, void** obj)
{
    if (Steinberg::FUnknownPrivate::iidEqual (interfaceId, Steinberg::Vst::IParamValueQueue::iid)
        || Steinberg::FUnknownPrivate::iidEqual (interfaceId, Steinberg::FUnknown::iid))
    {
        addRef();
        *obj = static_cast<Steinberg::Vst::IParamValueQueue*> (this);
        return Steinberg::kResultOk;
    }

    *obj = nullptr;
    return Steinberg::kNoInterface;
}
