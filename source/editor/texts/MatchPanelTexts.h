#pragma once

#include "EditorTexts.h"

// The EQ Match panel's texts in English and Spanish (UTF-8; read them with textFor).

namespace vorlen::matchtexts
{

inline constexpr TextPair bandsCaption { "BANDS", "BANDAS" };
inline constexpr TextPair amountCaption { "AMOUNT", "CANTIDAD" };
inline constexpr TextPair referenceTitle { "Reference", "Referencia" };
inline constexpr TextPair learnText { "LEARN", "APRENDER" };
inline constexpr TextPair applyText { "APPLY", "APLICAR" };
inline constexpr TextPair clearText { "CLEAR", "BORRAR" };
inline constexpr TextPair learnedStatus { "Learned: ", "Aprendido: " };
inline constexpr TextPair waitingStatus { "Waiting for sound in both...", "Esperando sonido en las dos..." };
inline constexpr TextPair idleStatus { "Press LEARN and play both.", "Apretá APRENDER y hacé sonar las dos." };

// The steps, under the panel's controls.
inline constexpr TextPair steps {
    "1. Choose the reference.\n2. LEARN: play both for 10 s or more.\n3. APPLY: new bands (Ctrl+Z takes them back).",
    "1. Elegí la referencia.\n2. APRENDER: hacé sonar las dos 10 s o más.\n3. APLICAR: bandas nuevas (Ctrl+Z las saca)." };

inline constexpr TextPair referenceHint {
    "Reference: what this track should sound like. The sidechain input, or another track that has Vorlen.",
    "Referencia: cómo debería sonar esta pista. La entrada de sidechain, u otra pista que tenga Vorlen." };
inline constexpr TextPair learnHint {
    "Learn: press it and play both (the reference and this track) for a while, 10 seconds or more. "
    "Press again to stop.",
    "Aprender: apretalo y hacé sonar las dos (la referencia y esta pista) un rato, 10 segundos o más. "
    "Apretá de nuevo para parar." };
inline constexpr TextPair bandsHint {
    "How many bands it can use to get closer to the reference.",
    "Cuántas bandas puede usar para acercarse a la referencia." };
inline constexpr TextPair amountHint {
    "How much of the difference to correct. 50 % gets halfway there, often the most natural.",
    "Cuánto de la diferencia corregir. Con 50 % llega a mitad de camino, que suele ser lo más natural." };
inline constexpr TextPair applyHint {
    "Create the bands (they replace the current ones; you can undo).",
    "Arma las bandas (reemplazan a las que hay; se puede deshacer)." };
inline constexpr TextPair clearHint {
    "Forget what was learned and start again.",
    "Olvida lo aprendido y empieza de nuevo." };

} // namespace vorlen::matchtexts
