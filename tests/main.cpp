#include <juce_events/juce_events.h>

#include <cstdlib>

#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
#if JUCE_LINUX || JUCE_BSD
    // The window remembers the user's zoom and keeps the user's presets: here it
    // reads and writes folders of the run's own.
    const auto ajustes = juce::File::getSpecialLocation (juce::File::tempDirectory)
                             .getNonexistentChildFile ("fervox-pruebas-ajustes", {}, false);
    ajustes.getChildFile ("config").createDirectory();
    ajustes.getChildFile ("datos").createDirectory();
    setenv ("XDG_CONFIG_HOME", ajustes.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_DATA_HOME", ajustes.getChildFile ("datos").getFullPathName().toRawUTF8(), 1);
#endif
    const int resultado = RUN_ALL_TESTS();
#if JUCE_LINUX || JUCE_BSD
    ajustes.deleteRecursively();
#endif
    return resultado;
}
