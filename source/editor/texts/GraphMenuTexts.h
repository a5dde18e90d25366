#pragma once

#include "EditorTexts.h"

#include <array>

// The graph's band menu and options menu in English and Spanish (UTF-8; read them with textFor).

namespace vorlen::menutexts
{

inline constexpr TextPair bandHeader { "Band ", "Banda " };
inline constexpr TextPair shape { "Shape", "Forma" };
inline constexpr TextPair slope { "Slope", "Pendiente" };
inline constexpr TextPair placement { "Stereo placement", "Ubicación estéreo" };
inline constexpr TextPair dynamic { "Dynamic EQ", "EQ dinámico" };
inline constexpr TextPair spectral { "Spectral dynamics", "Dinámica espectral" };
inline constexpr TextPair sidechain { "Listen to external sidechain", "Escuchar el sidechain externo" };
inline constexpr TextPair solo { "Solo (listen to this band)", "Solo (escuchar esta banda)" };
inline constexpr TextPair enabled { "Enabled", "Prendida" };
inline constexpr TextPair resetGain { "Reset gain to 0 dB", "Ganancia a 0 dB" };
inline constexpr TextPair deleteBand { "Delete", "Borrar" };
inline constexpr TextPair displayRange { "Display range", "Rango de la curva" };
inline constexpr TextPair analyzer { "Analyzer", "Analizador" };
inline constexpr TextPair showInput { "Show input (pre)", "Mostrar la entrada (pre)" };
inline constexpr TextPair showOutput { "Show output (post)", "Mostrar la salida (post)" };
inline constexpr TextPair showSidechain { "Show sidechain", "Mostrar el sidechain" };
inline constexpr TextPair peakHold { "Peak hold", "Retener picos" };
inline constexpr TextPair freeze { "Freeze", "Congelar" };
inline constexpr TextPair resolution { "Resolution", "Resolución" };
inline constexpr TextPair speed { "Speed", "Velocidad" };
inline constexpr TextPair tilt { "Tilt", "Inclinación" };
inline constexpr TextPair analyzerRange { "Range", "Rango" };
inline constexpr TextPair piano { "Piano keyboard", "Teclado de piano" };
inline constexpr TextPair specReserve { "Keep spectral latency reserved (SPEC never changes the latency)", "Reservar la latencia espectral (SPEC nunca cambia la latencia)" };
inline constexpr TextPair deleteAll { "Delete all bands", "Borrar todas las bandas" };

// The analyzer speeds, slowest first.
inline constexpr std::array<TextPair, 5> speeds { {
    { "Very slow", "Muy lento" }, { "Slow", "Lento" }, { "Medium", "Medio" }, { "Fast", "Rápido" }, { "Very fast", "Muy rápido" },
} };

} // namespace vorlen::menutexts
