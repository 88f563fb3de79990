// The standalone program's application on Linux: the framework's own window and
// holder, with the program's choice of audio device at start. When a JACK server
// runs, the program starts on JACK ("Fervox 808", ports in_1, in_2, out_1, out_2)
// with nothing connected: the user connects what they want, so there is no loop
// from the outputs back to the inputs and the input need not be muted. ALSA stays
// in the audio settings beside it. When none runs, it starts as the framework's
// application does: on the saved device, or ALSA's default.
//
// SIGTERM asks the program to quit as closing its window does: the state is
// saved, the JACK client closes and its ports go. The state and the audio
// settings are kept in "Fervox 808.settings" in the user's settings folder
// ($XDG_CONFIG_HOME, ~/.config by default), beside the window's own folder.

// The framework's own application includes these, in this order, before its
// window and holder.
// clang-format off
#include <juce_core/system/juce_TargetPlatform.h>
#include <juce_audio_plugin_client/utility/juce_CheckSettingMacros.h>
#include <juce_audio_plugin_client/utility/juce_IncludeSystemHeaders.h>
#include <juce_audio_plugin_client/utility/juce_IncludeModuleHeaders.h>
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_extra/juce_gui_extra.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>
// clang-format on

#include "processor/Archivos.h"

#include <atomic>
#include <csignal>

namespace
{
std::atomic<bool> terminacionPedida { false };

extern "C" void alRecibirTerminacion (int)
{
    terminacionPedida.store (true);
}

// The first client of the JACK server with ports of each direction, as the
// framework's JACK device lists them; empty when no server runs.
struct ClientesJack
{
    juce::String entrada, salida;
};

ClientesJack buscarServidorJack()
{
    std::unique_ptr<juce::AudioIODeviceType> tipo (juce::AudioIODeviceType::createAudioIODeviceType_JACK());

    if (tipo == nullptr)
        return {};

    tipo->scanForDevices();
    return { tipo->getDeviceNames (true)[0], tipo->getDeviceNames (false)[0] };
}

// The audio setup that starts the program on JACK with nothing connected. The
// framework's JACK device connects every channel enabled at opening to the port of
// the same number on the chosen client, and after that plays the channels that
// are connected, whoever connected them. So the setup enables one channel each
// way past any client's ports: the device opens and activates its client, and
// connects nothing.
std::unique_ptr<juce::XmlElement> ajusteJackSinConexiones (const ClientesJack& clientes)
{
    juce::BigInteger fueraDeLosPuertos;
    fueraDeLosPuertos.setBit (1023);

    auto ajuste = std::make_unique<juce::XmlElement> ("DEVICESETUP");
    ajuste->setAttribute ("deviceType", "JACK");
    ajuste->setAttribute ("audioInputDeviceName", clientes.entrada);
    ajuste->setAttribute ("audioOutputDeviceName", clientes.salida);
    ajuste->setAttribute ("audioDeviceInChans", fueraDeLosPuertos.toString (2));
    ajuste->setAttribute ("audioDeviceOutChans", fueraDeLosPuertos.toString (2));
    return ajuste;
}

class AplicacionAutonoma final : public juce::JUCEApplication, private juce::Timer
{
public:
    AplicacionAutonoma()
    {
        juce::PropertiesFile::Options opciones;
        opciones.applicationName = getApplicationName();
        opciones.filenameSuffix = ".settings";
        opciones.folderName =
            fervox::carpetaDelUsuario (fervox::Guardado::ajustes).getParentDirectory().getFullPathName();
        propiedades.setStorageParameters (opciones);
    }

    const juce::String getApplicationName() override { return juce::CharPointer_UTF8 (JucePlugin_Name); }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        std::signal (SIGTERM, alRecibirTerminacion);
        startTimer (100);

        auto* ajustes = propiedades.getUserSettings();
        const auto clientes = buscarServidorJack();

        if (clientes.entrada.isNotEmpty() || clientes.salida.isNotEmpty())
        {
            const auto ajuste = ajusteJackSinConexiones (clientes);
            ajustes->setValue ("audioSetup", ajuste.get());
            ajustes->setValue ("shouldMuteInput", false);
        }

        ventana = std::make_unique<juce::StandaloneFilterWindow> (
            getApplicationName(),
            juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId), ajustes,
            false);
        ventana->setVisible (true);
    }

    void shutdown() override
    {
        ventana = nullptr;
        propiedades.saveIfNeeded();
    }

    void systemRequestedQuit() override
    {
        if (ventana != nullptr)
            ventana->pluginHolder->savePluginState();

        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
        {
            juce::Timer::callAfterDelay (100,
                                         []
                                         {
                                             if (auto* aplicacion = juce::JUCEApplicationBase::getInstance())
                                                 aplicacion->systemRequestedQuit();
                                         });
        }
        else
        {
            quit();
        }
    }

private:
    void timerCallback() override
    {
        if (terminacionPedida.exchange (false))
            systemRequestedQuit();
    }

    juce::ApplicationProperties propiedades;
    std::unique_ptr<juce::StandaloneFilterWindow> ventana;
};
} // namespace

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new AplicacionAutonoma();
}
