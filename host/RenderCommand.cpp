/*
 * Implements the render command. It reads a WAV or generates a test signal, loads the plug-in with
 * a mono or stereo layout, and applies a curve shape and parameter assignments. It then renders
 * the input plus the plug-in's reported tail and writes a 24-bit WAV. Helpers print usage or
 * errors and return the exit code: 2 for bad arguments, 1 for failures. The steps keep a fixed
 * order: the layout before prepareToPlay, preparation before the curve and parameters, and the
 * render before releaseResources.
 */
#include "RenderCommand.h"

#include "BufferHealth.h"
#include "CurveStateEditor.h"
#include "OfflineRenderer.h"
#include "ParameterAssignment.h"
#include "PluginLoader.h"
#include "SignalGenerator.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <iostream>

namespace
{
    int usage()
    {
        std::cerr << "usage: OrvanHost render <bundle.vst3> (<in.wav> | --generate KIND [--seconds S]) <out.wav>\n"
                     "         [--curve flat|rising|falling] [--param id=value ...] [--block N] [--channels 1|2] [--rate R]" << std::endl;
        return 2;
    }

    int fail (const juce::String& message)
    {
        std::cerr << "error: " << message << std::endl;
        return 1;
    }

    bool readWav (const juce::File& file, juce::AudioBuffer<float>& audio, double& sampleRate, juce::String& error)
    {
        juce::WavAudioFormat wav;
        // On success the reader owns the stream; the true flag makes it delete the stream if
        // opening fails. A missing file or non-WAV data gives a null reader.
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));

        if (reader == nullptr)
        {
            error = "cannot read WAV file " + file.getFullPathName();
            return false;
        }

        audio.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&audio, 0, (int) reader->lengthInSamples, 0, true, true);
        sampleRate = reader->sampleRate;
        return true;
    }

    bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, juce::String& error)
    {
        file.getParentDirectory().createDirectory();
        // JUCE's file output stream appends to an existing file, so without the delete the new WAV
        // would follow the old bytes.
        file.deleteFile();

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (file.createOutputStream().release(),
                                                                              sampleRate, (unsigned int) audio.getNumChannels(),
                                                                              24, {}, 0));
        if (writer == nullptr || ! writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()))
        {
            error = "cannot write WAV file " + file.getFullPathName();
            return false;
        }
        return true;
    }
} // namespace

int RenderCommand::run (const HostCommandLine& args)
{
    const bool generating = args.has ("--generate");
    // With --generate there is no input file, so the positionals are the bundle and the output;
    // otherwise they are the bundle, the input and the output.
    const int expectedPositionals = generating ? 2 : 3;

    if (args.getPositionals().size() != expectedPositionals
        || ! args.findUnknown ({ "--generate", "--seconds", "--param", "--block", "--channels", "--rate", "--curve" }).isEmpty())
        return usage();

    const auto bundle = PluginLoader::resolveBundle (args.getPositional (0));
    // The output is always the last positional, which covers both the two- and the three-argument
    // form.
    const auto outFile = juce::File::getCurrentWorkingDirectory().getChildFile (args.getPositionals().strings.getLast());
    juce::String error;

    // Input: a file or a generated signal.
    juce::AudioBuffer<float> input;
    double fileRate = 48000.0;

    if (generating)
    {
        // Generated input defaults to stereo. --channels is clamped to 1..2 here, while the
        // processing channel count below is checked rather than clamped.
        const int sourceChannels = juce::jlimit (1, 2, args.getInt ("--channels", 2));
        const double rate = args.getDouble ("--rate", 48000.0);
        if (! SignalGenerator::generate (args.getValue ("--generate"), rate, args.getDouble ("--seconds", 6.0),
                                         sourceChannels, input))
            return fail ("cannot generate \"" + args.getValue ("--generate") + "\"; kinds: "
                         + SignalGenerator::getKinds().joinIntoString (", ") + " (positive --rate, --seconds >= 0)");
        fileRate = rate;
    }
    else
    {
        const auto inFile = juce::File::getCurrentWorkingDirectory().getChildFile (args.getPositional (1));
        if (! readWav (inFile, input, fileRate, error))
            return fail (error);
    }

    // The rate defaults to the input's own, so a 44100 Hz WAV is processed at 44100 Hz unless
    // --rate overrides it; an override only relabels the samples.
    const double rate = args.getDouble ("--rate", fileRate);
    const int blockSize = args.getInt ("--block", 512);
    // Without --channels the plug-in runs with the input's channel count clamped to 1..2, so a
    // 6-channel WAV is processed as stereo.
    const int channels = args.getInt ("--channels", juce::jlimit (1, 2, input.getNumChannels()));

    if (rate <= 0.0 || blockSize < 1 || (channels != 1 && channels != 2))
        return usage();

    if (! juce::approximatelyEqual (rate, fileRate))
        std::cout << "note: the input is " << fileRate << " Hz; it is processed (not resampled) at " << rate << " Hz"
                  << std::endl;

    auto instance = PluginLoader::load (bundle, rate, blockSize, error);
    if (instance == nullptr)
        return fail (error);

    // Input and output buses take the same set, and a plug-in that refuses it stops the render
    // before prepareToPlay.
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    if (! instance->setBusesLayout (layout))
        return fail ("the plug-in refuses the " + set.getDescription() + " layout");

    instance->setNonRealtime (true);
    instance->prepareToPlay (rate, blockSize);

    if (args.has ("--curve"))
    {
        if (! CurveStateEditor::applyShape (*instance, args.getValue ("--curve"), error))
            return fail (error);
        std::cout << "  curve = " << args.getValue ("--curve") << std::endl;
    }

    for (auto& assignment : args.getAll ("--param"))
    {
        if (! ParameterAssignment::apply (*instance, assignment, error))
            return fail (error);

        // apply has already succeeded for this key, so find yields the parameter, whose value is
        // printed back as the plug-in displays it.
        auto* p = ParameterAssignment::find (*instance, assignment.upToFirstOccurrenceOf ("=", false, false).trim());
        std::cout << "  " << p->getName (64) << " = " << p->getText (p->getValue(), 64) << std::endl;
    }

    // The tail in samples, rounded up: 0.25 s at 48000 Hz gives 12000 samples after the input.
    const int tail = (int) std::ceil (instance->getTailLengthSeconds() * rate);
    const auto output = OfflineRenderer::render (*instance, input, blockSize, tail);
    instance->releaseResources();

    BufferHealth health;
    health.add (output);

    if (! writeWav (outFile, output, rate, error))
        return fail (error);

    std::cout << "Rendered " << outFile.getFullPathName() << ": " << output.getNumChannels() << " ch, " << rate
              << " Hz, " << output.getNumSamples() << " samples (" << input.getNumSamples() << " + " << tail
              << " tail); " << health.describe() << std::endl;

    // The WAV is written before this check, so a render holding non-finite samples is still on
    // disk while the exit code reports it.
    if (! health.isFinite())
        return fail ("the output holds non-finite samples");

    return 0;
}
