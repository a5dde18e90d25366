#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace vorlen
{

// The two languages of the interface. The per-user language file and the EN/ES switch choose
// one; every text of the editor is written as a TextPair and read with textFor.
enum class Language
{
    english,
    spanish
};

// A text of the interface in English and Spanish, both as UTF-8 bytes. The framework reads a
// plain narrow literal as ASCII and would mangle "á", so the texts become Strings only through
// textFor, which decodes them as UTF-8.
struct TextPair
{
    const char* english;
    const char* spanish;
};

// The text in the language; an empty Spanish text stands for the English one.
juce::String textFor (const TextPair& text, Language language);

// A number as the interface writes a limit or a step: at most three decimals, without trailing
// zeros ("30000", "0.025", "1.5"), with a "+" before a positive one when asked.
juce::String plainNumber (double value, bool signedWhenPositive = false);

// Captions and button texts the editor re-texts when the language changes.
namespace captions
{
inline constexpr TextPair processingLabel {
    "PROCESSING",
    "PROCESO" };
inline constexpr TextPair characterLabel {
    "CHARACTER",
    "CARÁCTER" };
inline constexpr TextPair displayLabel {
    "DISPLAY",
    "PANTALLA" };
inline constexpr TextPair analyzerButton {
    "ANALYZER",
    "ANALIZADOR" };
inline constexpr TextPair instancesButton {
    "INSTANCES",
    "INSTANCIAS" };
inline constexpr TextPair phaseButton {
    "PHASE",
    "FASE" };
inline constexpr TextPair undoButton {
    "UNDO",
    "DESHACER" };
inline constexpr TextPair redoButton {
    "REDO",
    "REHACER" };
inline constexpr TextPair scaleKnob {
    "SCALE",
    "ESCALA" };
inline constexpr TextPair attackKnob {
    "ATTACK",
    "ATAQUE" };
inline constexpr TextPair releaseKnob {
    "RELEASE",
    "RELEASE" };
inline constexpr TextPair outputKnob {
    "OUTPUT",
    "SALIDA" };
inline constexpr TextPair panKnob {
    "PAN",
    "PAN" };

inline constexpr std::array all { processingLabel, characterLabel, displayLabel, analyzerButton, instancesButton, phaseButton, undoButton, redoButton, scaleKnob, attackKnob, releaseKnob, outputKnob, panKnob };
}

// Hover texts of the editor's controls; the knobs' texts go on their sliders.
namespace hovertexts
{
inline constexpr TextPair sizeButton {
    "Size of the window (the whole interface scales). It is saved with the project.",
    "Tamaño de la ventana (se escala toda la interfaz). Se guarda con el proyecto." };
inline constexpr TextPair presetButton {
    "Presets: factory starting points, your own saved presets, and Save.",
    "Presets: puntos de partida de fábrica, los tuyos guardados, y Guardar." };
inline constexpr TextPair aButton {
    "Setting A. Switch between A and B to compare two EQs.",
    "Ajuste A. Pasá de A a B para comparar dos EQ." };
inline constexpr TextPair bButton {
    "Setting B.",
    "Ajuste B." };
inline constexpr TextPair copyButton {
    "Copy the current setting to the other slot.",
    "Copia el ajuste actual al otro lugar." };
inline constexpr TextPair undoButton {
    "Undo (Ctrl+Z).",
    "Deshacer (Ctrl+Z)." };
inline constexpr TextPair redoButton {
    "Redo (Ctrl+Shift+Z).",
    "Rehacer (Ctrl+Shift+Z)." };
inline constexpr TextPair bypassButton {
    "Bypass: the audio passes untouched (with the same delay, so nothing jumps).",
    "Bypass: el audio pasa sin tocar (con la misma demora, así nada salta)." };
inline constexpr TextPair modeBox {
    "Zero Latency: no delay, analog-matched curves (ideal for tracking and most mixing). Natural Phase: analog magnitude AND phase also near 20 kHz, ~1.3 ms delay. Linear Phase: no phase shift at all (good for mastering and parallel signals), more delay.",
    "Latencia cero: sin demora, curvas iguales a las analógicas (ideal para grabar y para casi toda la mezcla). Fase natural: magnitud Y fase analógicas también cerca de los 20 kHz, ~1.3 ms de demora. Fase lineal: no corre la fase de nada (para mastering y señales en paralelo), más demora." };
inline constexpr TextPair resolutionBox {
    "Linear phase resolution: higher = more precise in the lows, but more delay and some pre-ringing.",
    "Resolución de fase lineal: más alta = más precisa en los graves, pero más demora y algo de pre-eco." };
inline constexpr TextPair characterBox {
    "Character: Clean (none), Subtle or Warm. Adds a little analog-style saturation only to what the EQ changes; with a flat curve it colours nothing.",
    "Carácter: Clean (nada), Subtle o Warm. Suma un poco de saturación tipo analógica solo a lo que el EQ cambia; con la curva plana no colorea nada." };
inline constexpr TextPair rangeBox {
    "Vertical zoom of the curve: +/-3, 6, 12 or 30 dB.",
    "Zoom vertical de la curva: +/-3, 6, 12 o 30 dB." };
inline constexpr TextPair analyzerButton {
    "Analyzer options: input/output/sidechain, resolution, speed, tilt, range, freeze, piano.",
    "Opciones del analizador: entrada/salida/sidechain, resolución, velocidad, inclinación, rango, congelar, piano." };
inline constexpr TextPair matchButton {
    "EQ Match: makes this track sound like a reference (the sidechain or another track with Vorlen).",
    "EQ Match: hace que esta pista suene como una referencia (el sidechain u otra pista con Vorlen)." };
inline constexpr TextPair sketchButton {
    "EQ Sketch: draw the curve you want with the mouse and the bands are created for you.",
    "EQ Sketch: dibujá con el mouse la curva que querés y las bandas se arman solas." };
inline constexpr TextPair instancesButton {
    "Other tracks with Vorlen: show one of them on top of this one and see where they collide.",
    "Otras pistas con Vorlen: mostrar una encima de esta y ver dónde chocan." };
inline constexpr TextPair pianoButton {
    "Piano keyboard under the curve, to find notes.",
    "Teclado de piano debajo de la curva, para ubicar notas." };
inline constexpr TextPair gainQButton {
    "Gain-Q: the more gain a bell has, the narrower it gets (like many analog EQs).",
    "Gain-Q: cuanta más ganancia tiene una campana, más angosta se vuelve (como muchos EQ analógicos)." };
inline constexpr TextPair autoGainButton {
    "Auto gain: compensates the volume the curve adds or removes, so you judge the tone and not the level.",
    "Auto gain: compensa el volumen que la curva suma o quita, así juzgás el color y no el nivel." };
inline constexpr TextPair scaleKnob {
    "Gain scale: scales all the bands at once (100 % = as drawn, 50 % = half, negative = inverted).",
    "Escala de ganancia: agranda o achica todas las bandas a la vez (100 % = como están, 50 % = la mitad, negativo = invertidas)." };
inline constexpr TextPair attackKnob {
    "Attack of the dynamic bands: how fast they react.",
    "Ataque de las bandas dinámicas: qué tan rápido reaccionan." };
inline constexpr TextPair releaseKnob {
    "Release of the dynamic bands: how fast they let go.",
    "Release de las bandas dinámicas: qué tan rápido sueltan." };
inline constexpr TextPair panKnob {
    "Output balance between left and right.",
    "Balance de salida entre izquierda y derecha." };
inline constexpr TextPair phaseButton {
    "Inverts the polarity of the output.",
    "Invierte la polaridad de la salida." };
inline constexpr TextPair helpButton {
    "Mouse: double-click = new band (near the edges, a cut). Drag a dot = frequency and gain (Ctrl = fine; on cuts, vertical = Q). Wheel = Q; Alt+wheel = dynamic range. Alt while dragging = listen to the band alone. Double-click a dot = on/off. Right-click = band menu. Drag on empty space = select several; Shift+click = add. Delete key = delete. Grab a peak of the spectrum = new band right there.",
    "Mouse: doble clic = banda nueva (cerca de los bordes, un corte). Arrastrar un punto = frecuencia y ganancia (Ctrl = fino; en los cortes, vertical = Q). Rueda = Q; Alt+rueda = rango dinámico. Alt mientras arrastrás = escuchar la banda sola. Doble clic en un punto = prender/apagar. Clic derecho = menú de la banda. Arrastrar en el vacío = elegir varias; Shift+clic = sumar. Supr = borrar. Agarrar un pico del espectro = banda nueva justo ahí." };
inline constexpr TextPair languageSwitch {
    "Language of these hover tips: English / Spanish",
    "Idioma de estos textos de ayuda: inglés / español" };

inline constexpr std::array all { sizeButton, presetButton, aButton, bButton, copyButton, undoButton, redoButton, bypassButton, modeBox, resolutionBox, characterBox, rangeBox, analyzerButton, matchButton, sketchButton, instancesButton, pianoButton, gainQButton, autoGainButton, scaleKnob, attackKnob, releaseKnob, panKnob, phaseButton, helpButton, languageSwitch };
}

} // namespace vorlen
