#include "Perilla.h"

#include <algorithm>
#include <cmath>

namespace fervox
{
namespace
{
// One notch of an ordinary mouse wheel, as the framework reports it: X11 sends
// 50/256 a click of the wheel; Windows half of the notch's 120 over 256.
#if JUCE_WINDOWS
constexpr float deltaMuesca = 60.0f / 256.0f;
#else
constexpr float deltaMuesca = 50.0f / 256.0f;
#endif
} // namespace

Perilla::Perilla()
{
    espera.alTerminar = [this]
    {
        if (alClicLectura)
            alClicLectura();
    };
}

double Perilla::enPaso (double valor) const
{
    // As the slider's range snaps what it is given: to its step from the minimum, within its ends.
    const double paso = getInterval();
    if (paso > 0.0)
        valor = getMinimum() + paso * std::floor ((valor - getMinimum()) / paso + 0.5);
    return juce::jlimit (getMinimum(), getMaximum(), valor);
}

bool Perilla::mismoValor (double a, double b) const
{
    // Steps of a tenth are not exact in binary (nor in the parameter's float): values a
    // thousandth of a step apart are the same.
    return std::abs (a - b) <= 1e-3 * std::max (getInterval(), 1e-6 * (getMaximum() - getMinimum()));
}

double Perilla::valorSinRedondear()
{
    // What was added up counts only while the knob still stands where it left it.
    if (getValue() != dejado)
        acumulado = dejado = getValue();
    return acumulado;
}

void Perilla::llevarA (double valor)
{
    acumulado = juce::jlimit (getMinimum(), getMaximum(), valor);
    setValue (acumulado, juce::sendNotificationSync);
    dejado = getValue();
}

void Perilla::ponerComoGesto (double valor)
{
    if (mismoValor (enPaso (valor), getValue()))
        return;
    const ScopedDragNotification gesto (*this);
    llevarA (valor);
}

void Perilla::moverMuescas (double muescas)
{
    const double antes = valorSinRedondear();
    const double nuevo = juce::jlimit (getMinimum(), getMaximum(), antes + muescas * muesca);
    // Whole steps only, counted from where the knob stands: the rest waits for the next notch.
    const double paso = getInterval();
    double destino = nuevo;
    if (paso > 0.0)
    {
        const double pasos = (nuevo - getValue()) / paso;
        destino = getValue() + paso * std::trunc (pasos + std::copysign (1e-6, pasos));
    }
    if (mismoValor (enPaso (destino), getValue()))
    {
        acumulado = nuevo;
        return;
    }
    const ScopedDragNotification gesto (*this);
    setValue (enPaso (destino), juce::sendNotificationSync);
    dejado = getValue();
    acumulado = nuevo;
}

void Perilla::mouseDown (const juce::MouseEvent& e)
{
    espera.stopTimer();
    if (e.mods.isPopupMenu())
    {
        if (alMenu)
            alMenu (e);
        return;
    }
    // The framework's press: a gesture begins, or the Alt-click resets.
    const bool reinicio =
        isDoubleClickReturnEnabled() && e.mods.withoutMouseButtons() == juce::ModifierKeys::altModifier;
    juce::Slider::mouseDown (e);
    arrastrando = !reinicio && isEnabled();
    ultimoPunto = e.position;
    acumulado = dejado = getValue();
}

void Perilla::mouseDrag (const juce::MouseEvent& e)
{
    if (!arrastrando)
        return;
    // Up or right raises, down or left lowers, as the framework's drag does:
    // a full sweep over the drag sensitivity's pixels, a tenth as far with Shift.
    const auto paso = e.position - ultimoPunto;
    ultimoPunto = e.position;
    const double pixeles = (double) (paso.x - paso.y) * (e.mods.isShiftDown() ? fino : 1.0);
    const double proporcion = juce::jlimit (
        0.0, 1.0, valueToProportionOfLength (valorSinRedondear()) + pixeles / (double) getMouseDragSensitivity());
    llevarA (proportionOfLengthToValue (proporcion));
}

void Perilla::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        return;
    const bool clicEnLectura = arrastrando && !e.mouseWasDraggedSinceMouseDown() && e.getNumberOfClicks() == 1 &&
                               lectura.contains (e.position);
    arrastrando = false;
    juce::Slider::mouseUp (e); // the gesture ends
    if (clicEnLectura && alClicLectura)
        espera.startTimer (juce::MouseEvent::getDoubleClickTimeout());
}

void Perilla::mouseDoubleClick (const juce::MouseEvent& e)
{
    espera.stopTimer();
    juce::Slider::mouseDoubleClick (e);
}

void Perilla::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& rueda)
{
    if (!isEnabled() || e.mods.isAnyMouseButtonDown())
        return;
    const float delta = (std::abs (rueda.deltaX) > std::abs (rueda.deltaY) ? -rueda.deltaX : rueda.deltaY) *
                        (rueda.isReversed ? -1.0f : 1.0f);
    // A wheel that clicks moves whole notches, however its platform scales them;
    // a smooth one (a touchpad) moves as far as it is swept.
    double muescas = delta / deltaMuesca;
    if (!rueda.isSmooth && delta != 0.0f)
        muescas = std::copysign (std::max (1.0, std::round (std::abs (muescas))), (double) delta);
    moverMuescas (muescas * (e.mods.isShiftDown() ? fino : 1.0));
}

bool Perilla::keyPressed (const juce::KeyPress& tecla)
{
    const auto teclas = tecla.getModifiers();
    if (teclas.isCommandDown() || teclas.isCtrlDown() || teclas.isAltDown())
        return false;
    const double escala = teclas.isShiftDown() ? fino : 1.0;
    const int codigo = tecla.getKeyCode();
    if (codigo == juce::KeyPress::upKey || codigo == juce::KeyPress::rightKey)
        moverMuescas (escala);
    else if (codigo == juce::KeyPress::downKey || codigo == juce::KeyPress::leftKey)
        moverMuescas (-escala);
    else if (codigo == juce::KeyPress::pageUpKey)
        moverMuescas (muescasGruesas);
    else if (codigo == juce::KeyPress::pageDownKey)
        moverMuescas (-muescasGruesas);
    else if (codigo == juce::KeyPress::homeKey)
        ponerComoGesto (getMinimum());
    else if (codigo == juce::KeyPress::endKey)
        ponerComoGesto (getMaximum());
    else
        return false;
    return true;
}
} // namespace fervox
