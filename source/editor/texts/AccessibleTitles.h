#pragma once

#include "EditorTexts.h"

// What a screen reader calls the controls whose look says too little for it: knobs by their
// caption's whole word, boxes and icons by what they choose or do. Pills are called by their
// text, which the framework reads on its own.

namespace vorlen::titles
{

inline constexpr TextPair graph { "Equaliser graph", "Gráfico del ecualizador" };
inline constexpr TextPair previousBand { "Previous band", "Banda anterior" };
inline constexpr TextPair nextBand { "Next band", "Banda siguiente" };
inline constexpr TextPair shape { "Shape", "Forma" };
inline constexpr TextPair slope { "Slope", "Pendiente" };
inline constexpr TextPair placement { "Stereo placement", "Ubicación estéreo" };
inline constexpr TextPair frequency { "Frequency", "Frecuencia" };
inline constexpr TextPair gain { "Gain", "Ganancia" };
inline constexpr TextPair q { "Q", "Q" };
inline constexpr TextPair dynamic { "Dynamic EQ", "EQ dinámico" };
inline constexpr TextPair dynamicRange { "Dynamic range", "Rango dinámico" };
inline constexpr TextPair threshold { "Threshold", "Umbral" };
inline constexpr TextPair autoThreshold { "Automatic threshold", "Umbral automático" };
inline constexpr TextPair sidechain { "External sidechain", "Sidechain externo" };
inline constexpr TextPair spectral { "Spectral dynamics", "Dinámica espectral" };
inline constexpr TextPair solo { "Solo", "Solo" };
inline constexpr TextPair onOff { "Band on/off", "Banda prendida/apagada" };
inline constexpr TextPair deleteBand { "Delete band", "Borrar banda" };

inline constexpr TextPair mode { "Processing", "Proceso" };
inline constexpr TextPair resolution { "Linear Phase resolution", "Resolución de Linear Phase" };
inline constexpr TextPair character { "Character", "Carácter" };
inline constexpr TextPair displayRange { "Display range", "Rango del gráfico" };
inline constexpr TextPair help { "Help", "Ayuda" };

inline constexpr TextPair bypass { "Bypass", "Bypass" };
inline constexpr TextPair size { "Window size", "Tamaño de la ventana" };
inline constexpr TextPair language { "Language", "Idioma" };

// What a screen reader is told of the graph's bands: "Band 3: Bell, ..., dynamic, off", and
// "Band 3 created: ..." / "Band 3 deleted" when one comes or goes.
inline constexpr TextPair band { "Band ", "Banda " };
inline constexpr TextPair bandOff { "off", "apagada" };
inline constexpr TextPair bandDynamic { "dynamic", "dinámica" };
inline constexpr TextPair bandCreated { " created: ", " creada: " };
inline constexpr TextPair bandDeleted { " deleted", " borrada" };

} // namespace vorlen::titles
