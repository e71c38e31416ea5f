/*
 * Loads the bundle named by the ORVAN_VST3_BUNDLE environment variable through PluginLoader, at a
 * chosen rate and block size. If the load fails, it records a failure naming the path and the
 * loader's error.
 */
#pragma once

#include "PluginLoader.h"

#include <gtest/gtest.h>
#include <cstdlib>

/** The bundle under test, as ctest passes it, loaded through JUCE's VST3 host. */
struct HostedPlugin
{
    static juce::File bundle()
    {
        const char* path = std::getenv ("ORVAN_VST3_BUNDLE");
        /* When the variable is unset, the result is an empty File, which makes the load fail and
           report. */
        return path == nullptr ? juce::File() : PluginLoader::resolveBundle (path);
    }

    static std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate = 48000.0, int blockSize = 512)
    {
        juce::String error;
        auto instance = PluginLoader::load (bundle(), sampleRate, blockSize, error);
        /* This is EXPECT rather than ASSERT, so nullptr is returned and each caller asserts on it. */
        EXPECT_NE (instance, nullptr) << "loading " << bundle().getFullPathName() << ": " << error;
        return instance;
    }
};
