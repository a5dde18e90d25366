#pragma once

#include "EditorTexts.h"

// The band strip's own texts in English and Spanish (UTF-8; read them with textFor).

namespace vorlen::bandtexts
{

inline constexpr TextPair title {
    "BAND ",
    "BANDA " };
inline constexpr TextPair emptyHint {
    "Click a dot to see its controls here. Double-click the graph: new band.",
    "Elegí una banda (clic en un punto) para ver sus controles acá. Doble clic en el gráfico: banda nueva." };

inline constexpr TextPair shapeBox {
    "Filter shape: bell, shelves, cuts, notch, band pass, tilt shelf (one side up, the other down) or flat tilt "
    "(a straight slope across the whole spectrum).",
    "Forma del filtro: campana, shelves, cortes, notch, pasabanda, tilt shelf (un lado sube y el otro baja) o "
    "tilt plano (una pendiente recta en todo el espectro)." };
inline constexpr TextPair slopeBox {
    "Slope of cuts, shelves, notch and band pass: 6 to 96 dB per octave, or brickwall (a wall).",
    "Pendiente de cortes, shelves, notch y pasabanda: de 6 a 96 dB por octava, o brickwall (una pared)." };
inline constexpr TextPair placementBox {
    "Where the band acts: both channels, only left, only right, only the centre (Mid) or only the sides (Side).",
    "Dónde actúa la banda: los dos canales, solo el izquierdo, solo el derecho, solo el centro (Mid) o solo los "
    "costados (Side)." };
inline constexpr TextPair qKnob {
    "Q: how narrow the band is. In cuts and shelves, values above 0.7 add a resonant bump at the frequency.",
    "Q: qué tan angosta es la banda. En cortes y shelves, por encima de 0.7 suma un pico resonante en la "
    "frecuencia." };
inline constexpr TextPair rangeKnob {
    "Dynamic range: how much the gain can move when the band's zone passes the threshold (negative = turns down, "
    "positive = turns up).",
    "Rango dinámico: cuánto se puede mover la ganancia cuando la zona de la banda pasa el umbral (negativo = baja, "
    "positivo = sube)." };
inline constexpr TextPair threshKnob {
    "Threshold of the dynamic EQ: the level of the band's zone above which it starts acting.",
    "Umbral del EQ dinámico: el nivel de la zona de la banda a partir del cual empieza a actuar." };
inline constexpr TextPair dynButton {
    "Dynamic EQ: the band only acts when its zone gets loud (like a compressor, but just there).",
    "EQ dinámico: la banda actúa solo cuando su zona se pone fuerte (como un compresor, pero solo ahí)." };
inline constexpr TextPair autoButton {
    "Automatic threshold: follows the average level of the zone, so only the peaks above it trigger the band.",
    "Umbral automático: sigue el nivel promedio de la zona, así solo los picos por encima hacen actuar a la "
    "banda." };
inline constexpr TextPair scButton {
    "The dynamics listen to the external sidechain instead of this track (route a sidechain to the plugin in your "
    "DAW).",
    "La dinámica escucha el sidechain externo en vez de esta pista (hay que rutear un sidechain al plugin en el "
    "DAW)." };
inline constexpr TextPair specButton {
    "Spectral dynamics: inside the band each frequency is compressed on its own, so a resonance that comes and goes "
    "is tamed without touching its neighbours. Adds latency (about 43 ms): if switching it during playback causes a "
    "jump, reserve that latency in the analyzer menu (right-click on the graph).",
    "Dinámica espectral: dentro de la banda cada frecuencia se comprime por su cuenta, así una resonancia que "
    "aparece y desaparece se baja sin tocar a sus vecinas. Suma latencia (unos 43 ms): si al prenderlo con la "
    "música sonando hay un salto, reservá esa latencia en el menú del analizador (clic derecho en el gráfico)." };
inline constexpr TextPair soloIcon {
    "Solo while held: as long as you press this button you hear only this band's zone; drag sideways to sweep the "
    "band's frequency, release to go back. For cuts and the notch you hear what is being removed. The same solo: "
    "Alt while dragging a dot, or latched from the band's menu (right-click, Solo).",
    "Solo mientras lo apretás: mientras tengas el botón apretado escuchás solo la zona de esta banda; arrastrá "
    "de costado para barrer la frecuencia, soltá para volver. En cortes y en el notch escuchás lo que se quita. El "
    "mismo solo: Alt mientras arrastrás un punto, o fijo desde el menú de la banda (clic derecho, Solo)." };
inline constexpr TextPair onOffIcon {
    "Band on / off. When it is off the icon turns red and the dot goes hollow (also: double-click the dot).",
    "Banda prendida / apagada. Apagada, el ícono se pone rojo y el punto queda hueco (también: doble clic en el "
    "punto)." };
inline constexpr TextPair deleteButton {
    "Delete the band (also: Delete key).",
    "Borra la banda (también: tecla Supr)." };
inline constexpr TextPair previousButton {
    "Previous band.",
    "Banda anterior." };
inline constexpr TextPair nextButton {
    "Next band.",
    "Banda siguiente." };

} // namespace vorlen::bandtexts
