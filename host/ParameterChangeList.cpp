/*
 * Keeps per-parameter value queues for one VST3 process call, up to a fixed number of parameters.
 * add finds or creates the parameter's queue through addParameterData and appends a point to it.
 * The plug-in reads the queues back through getParameterCount and getParameterData. clear only
 * resets the count, so slots are reused and emptied when they are taken again.
 */
#include "ParameterChangeList.h"

bool ParameterChangeList::add (Steinberg::Vst::ParamID id, Steinberg::int32 sampleOffset, double value)
{
    // addParameterData writes the queue's position here, then addPoint overwrites it with the
    // point's index, which add does not use.
    Steinberg::int32 index = 0;
    auto* queue = addParameterData (id, index);
    return queue != nullptr && queue->addPoint (sampleOffset, value, index) == Steinberg::kResultTrue;
}

Steinberg::Vst::IParamValueQueue* PLUGIN_API ParameterChangeList::getParameterData (Steinberg::int32 index)
{
    return index >= 0 && index < numQueues ? &queues[(size_t) index] : nullptr;
}

Steinberg::Vst::IParamValueQueue* PLUGIN_API ParameterChangeList::addParameterData (const Steinberg::Vst::ParamID& id,
                                                                                    Steinberg::int32& index)
{
    for (Steinberg::int32 i = 0; i < numQueues; ++i)
    {
        if (queues[(size_t) i].getParameterId() == id)
        {
            index = i;
            return &queues[(size_t) i];
        }
    }

    if (numQueues >= capacity)
        return nullptr;

    index = numQueues++;
    // A slot past numQueues may still hold points from an earlier call; reset gives it the new id
    // and empties it.
    queues[(size_t) index].reset (id);
    return &queues[(size_t) index];
}

Steinberg::tresult PLUGIN_API ParameterChangeList::queryInterface (const Steinberg::TUID interfaceId, void** obj)
{
    if (Steinberg::FUnknownPrivate::iidEqual (interfaceId, Steinberg::Vst::IParameterChanges::iid)
        || Steinberg::FUnknownPrivate::iidEqual (interfaceId, Steinberg::FUnknown::iid))
    {
        addRef();
        *obj = static_cast<Steinberg::Vst::IParameterChanges*> (this);
        return Steinberg::kResultOk;
    }

    *obj = nullptr;
    return Steinberg::kNoInterface;
}
