#pragma once

// The oversampler's four half-band filters, as the framework's equiripple
// design (dsp::FilterDesign<float>::designFIRLowpassHalfBandEquirippleMethod)
// gives them for the settings beside each: designed once and stored here, so
// that the audio core needs no framework and every machine runs the very same
// taps. The oversampler's tests design them again and compare them bit for bit.
// Maximum quality: the first stage twice as steep as the second, and each
// stage's down filter a little wider and shallower than its up filter.
//
// Above 4x, after the same first stage, every stage is short: from its rate
// up, what lies between the audio band (up to 0.45 of the host rate, which
// the first stage keeps) and the images it must stop is wide. The stage at
// rate R passes up to 0.45 of the host rate and must stop from R/2 minus
// 0.55 of it. There a Kaiser-windowed sinc does with fewer taps what the
// framework's equiripple designer does: it has no pass band edge to hold, so
// its taps go to the stop band, and the audio band stays flat. Each has its
// centre tap 1/2 and the others scaled to sum to 1/2, so both of its phases
// pass DC at unity. One design serves both directions, and every path fits in
// the same 61 samples of latency as 4x.

#include <iterator>

namespace fervox::tapsmediabanda
{
struct Diseno
{
    float anchoTransicion; // the framework's equiripple design: normalised to the stage's output rate
    float atenuacionDb;
    const float* taps;
    int numero;
    float betaKaiser = 0.0f; // above 0: a Kaiser-windowed sinc instead (see below)
};

// The first stage up: transition width 0.05, stop band -90 dB, 119 taps.
inline constexpr float subida1Taps[] = {
    -0x1.e3a44p-17f,  -0x0p+0f, 0x1.ad9dfp-16f,   -0x0p+0f, -0x1.8f3634p-15f, -0x0p+0f, 0x1.547ecp-14f,   -0x0p+0f,
    -0x1.115d8ap-13f, -0x0p+0f, 0x1.a3389p-13f,   -0x0p+0f, -0x1.35e228p-12f, -0x0p+0f, 0x1.bc7eb4p-12f,  -0x0p+0f,
    -0x1.36c386p-11f, -0x0p+0f, 0x1.a91d9p-11f,   -0x0p+0f, -0x1.1d477ap-10f, -0x0p+0f, 0x1.78857ap-10f,  -0x0p+0f,
    -0x1.e9a73p-10f,  -0x0p+0f, 0x1.3a40eap-9f,   -0x0p+0f, -0x1.8ebe9ep-9f,  -0x0p+0f, 0x1.f4df82p-9f,   -0x0p+0f,
    -0x1.37db74p-8f,  -0x0p+0f, 0x1.8186bp-8f,    -0x0p+0f, -0x1.d9da18p-8f,  -0x0p+0f, 0x1.22031cp-7f,   -0x0p+0f,
    -0x1.6239ccp-7f,  -0x0p+0f, 0x1.b0c1f6p-7f,   -0x0p+0f, -0x1.093be4p-6f,  -0x0p+0f, 0x1.4799d6p-6f,   -0x0p+0f,
    -0x1.9a459ap-6f,  -0x0p+0f, 0x1.070f78p-5f,   -0x0p+0f, -0x1.5f6954p-5f,  -0x0p+0f, 0x1.fa3f4ap-5f,   -0x0p+0f,
    -0x1.adf8d4p-4f,  -0x0p+0f, 0x1.458e26p-2f,   0x1p-1f,  0x1.458e26p-2f,   -0x0p+0f, -0x1.adf8d4p-4f,  -0x0p+0f,
    0x1.fa3f4ap-5f,   -0x0p+0f, -0x1.5f6954p-5f,  -0x0p+0f, 0x1.070f78p-5f,   -0x0p+0f, -0x1.9a459ap-6f,  -0x0p+0f,
    0x1.4799d6p-6f,   -0x0p+0f, -0x1.093be4p-6f,  -0x0p+0f, 0x1.b0c1f6p-7f,   -0x0p+0f, -0x1.6239ccp-7f,  -0x0p+0f,
    0x1.22031cp-7f,   -0x0p+0f, -0x1.d9da18p-8f,  -0x0p+0f, 0x1.8186bp-8f,    -0x0p+0f, -0x1.37db74p-8f,  -0x0p+0f,
    0x1.f4df82p-9f,   -0x0p+0f, -0x1.8ebe9ep-9f,  -0x0p+0f, 0x1.3a40eap-9f,   -0x0p+0f, -0x1.e9a73p-10f,  -0x0p+0f,
    0x1.78857ap-10f,  -0x0p+0f, -0x1.1d477ap-10f, -0x0p+0f, 0x1.a91d9p-11f,   -0x0p+0f, -0x1.36c386p-11f, -0x0p+0f,
    0x1.bc7eb4p-12f,  -0x0p+0f, -0x1.35e228p-12f, -0x0p+0f, 0x1.a3389p-13f,   -0x0p+0f, -0x1.115d8ap-13f, -0x0p+0f,
    0x1.547ecp-14f,   -0x0p+0f, -0x1.8f3634p-15f, -0x0p+0f, 0x1.ad9dfp-16f,   -0x0p+0f, -0x1.e3a44p-17f,
};

// The first stage down: transition width 0.06, stop band -75 dB, 79 taps.
inline constexpr float bajada1Taps[] = {
    -0x1.b01e02p-14f, -0x0p+0f, 0x1.85a354p-13f, -0x0p+0f, -0x1.6ab81p-12f, -0x0p+0f, 0x1.349df8p-11f,  -0x0p+0f,
    -0x1.ecee3ep-11f, -0x0p+0f, 0x1.7740c4p-10f, -0x0p+0f, -0x1.13138cp-9f, -0x0p+0f, 0x1.87245ep-9f,   -0x0p+0f,
    -0x1.0f380ep-8f,  -0x0p+0f, 0x1.70877cp-8f,  -0x0p+0f, -0x1.ecacaap-8f, -0x0p+0f, 0x1.4553f2p-7f,   -0x0p+0f,
    -0x1.aa4fb4p-7f,  -0x0p+0f, 0x1.169de4p-6f,  -0x0p+0f, -0x1.6dd37ep-6f, -0x0p+0f, 0x1.e793fep-6f,   -0x0p+0f,
    -0x1.4fb352p-5f,  -0x0p+0f, 0x1.ee997p-5f,   -0x0p+0f, -0x1.aa5bb6p-4f, -0x0p+0f, 0x1.4535aep-2f,   0x1p-1f,
    0x1.4535aep-2f,   -0x0p+0f, -0x1.aa5bb6p-4f, -0x0p+0f, 0x1.ee997p-5f,   -0x0p+0f, -0x1.4fb352p-5f,  -0x0p+0f,
    0x1.e793fep-6f,   -0x0p+0f, -0x1.6dd37ep-6f, -0x0p+0f, 0x1.169de4p-6f,  -0x0p+0f, -0x1.aa4fb4p-7f,  -0x0p+0f,
    0x1.4553f2p-7f,   -0x0p+0f, -0x1.ecacaap-8f, -0x0p+0f, 0x1.70877cp-8f,  -0x0p+0f, -0x1.0f380ep-8f,  -0x0p+0f,
    0x1.87245ep-9f,   -0x0p+0f, -0x1.13138cp-9f, -0x0p+0f, 0x1.7740c4p-10f, -0x0p+0f, -0x1.ecee3ep-11f, -0x0p+0f,
    0x1.349df8p-11f,  -0x0p+0f, -0x1.6ab81p-12f, -0x0p+0f, 0x1.85a354p-13f, -0x0p+0f, -0x1.b01e02p-14f,
};

// The second stage up: transition width 0.10, stop band -80 dB, 51 taps.
inline constexpr float subida2Taps[] = {
    0x1.8e480ep-14f,  0x0p+0f, -0x1.416556p-12f, 0x0p+0f, 0x1.90c29ap-11f,  0x0p+0f, -0x1.a8945ap-10f, 0x0p+0f,
    0x1.938ea4p-9f,   0x0p+0f, -0x1.62affp-8f,   0x0p+0f, 0x1.263378p-7f,   0x0p+0f, -0x1.d456eep-7f,  0x0p+0f,
    0x1.6bce58p-6f,   0x0p+0f, -0x1.19f48ap-5f,  0x0p+0f, 0x1.c4eecap-5f,   0x0p+0f, -0x1.9d2e1ep-4f,  0x0p+0f,
    0x1.441bcp-2f,    0x1p-1f, 0x1.441bcp-2f,    0x0p+0f, -0x1.9d2e1ep-4f,  0x0p+0f, 0x1.c4eecap-5f,   0x0p+0f,
    -0x1.19f48ap-5f,  0x0p+0f, 0x1.6bce58p-6f,   0x0p+0f, -0x1.d456eep-7f,  0x0p+0f, 0x1.263378p-7f,   0x0p+0f,
    -0x1.62affp-8f,   0x0p+0f, 0x1.938ea4p-9f,   0x0p+0f, -0x1.a8945ap-10f, 0x0p+0f, 0x1.90c29ap-11f,  0x0p+0f,
    -0x1.416556p-12f, 0x0p+0f, 0x1.8e480ep-14f,
};

// The second stage down: transition width 0.12, stop band -65 dB, 35 taps.
inline constexpr float bajada2Taps[] = {
    0x1.b9eea4p-12f,  0x0p+0f, -0x1.7b358cp-10f, 0x0p+0f, 0x1.e4ad84p-9f,  0x0p+0f, -0x1.044006p-7f, 0x0p+0f,
    0x1.f5b7fcp-7f,   0x0p+0f, -0x1.c6684ep-6f,  0x0p+0f, 0x1.96eb08p-5f,  0x0p+0f, -0x1.8dc638p-4f, 0x0p+0f,
    0x1.42b25p-2f,    0x1p-1f, 0x1.42b25p-2f,    0x0p+0f, -0x1.8dc638p-4f, 0x0p+0f, 0x1.96eb08p-5f,  0x0p+0f,
    -0x1.c6684ep-6f,  0x0p+0f, 0x1.f5b7fcp-7f,   0x0p+0f, -0x1.044006p-7f, 0x0p+0f, 0x1.e4ad84p-9f,  0x0p+0f,
    -0x1.7b358cp-10f, 0x0p+0f, 0x1.b9eea4p-12f,
};

// The stage at 4x of the factors above 4x: 27 taps, Kaiser beta 9; it stops -87 dB from where its images
// begin and passes the audio band within 0.0003 dB.
inline constexpr float corta4Taps[] = {
    0x1.77a6dep-16f,  0x0p+0f, -0x1.3b3b5ep-11f, 0x0p+0f, 0x1.c048a6p-9f,  0x0p+0f, -0x1.8b0fc6p-7f, 0x0p+0f,
    0x1.1000cp-5f,    0x0p+0f, -0x1.59ba2cp-4f,  0x0p+0f, 0x1.3dde1ep-2f,  0x1p-1f, 0x1.3dde1ep-2f,  0x0p+0f,
    -0x1.59ba2cp-4f,  0x0p+0f, 0x1.1000cp-5f,    0x0p+0f, -0x1.8b0fc6p-7f, 0x0p+0f, 0x1.c048a6p-9f,  0x0p+0f,
    -0x1.3b3b5ep-11f, 0x0p+0f, 0x1.77a6dep-16f,
};

// The stage at 8x of the factors above 4x: 15 taps, Kaiser beta 8; it stops -74 dB from where its images
// begin and passes the audio band within 0.0017 dB.
inline constexpr float corta8Taps[] = {
    -0x1.be23b2p-14f, 0x0p+0f, 0x1.c7a4eep-8f,  0x0p+0f, -0x1.a77608p-5f, 0x0p+0f, 0x1.2dec1p-2f,    0x1p-1f,
    0x1.2dec1p-2f,    0x0p+0f, -0x1.a77608p-5f, 0x0p+0f, 0x1.c7a4eep-8f,  0x0p+0f, -0x1.be23b2p-14f,
};

// The stage at 16x of the factors above 4x: 11 taps, Kaiser beta 6; it stops -70 dB from where its images
// begin and passes the audio band within 0.0027 dB.
inline constexpr float corta16Taps[] = {
    0x1.f072f4p-11f, 0x0p+0f, -0x1.26af54p-5f, 0x0p+0f, 0x1.23ddb2p-2f,  0x1p-1f,
    0x1.23ddb2p-2f,  0x0p+0f, -0x1.26af54p-5f, 0x0p+0f, 0x1.f072f4p-11f,
};

// The stage at 32x of the factors above 4x: 11 taps, Kaiser beta 6; it stops -76 dB from where its images
// begin and passes the audio band within 0.0009 dB.
inline constexpr float corta32Taps[] = {
    0x1.f072f4p-11f, 0x0p+0f, -0x1.26af54p-5f, 0x0p+0f, 0x1.23ddb2p-2f,  0x1p-1f,
    0x1.23ddb2p-2f,  0x0p+0f, -0x1.26af54p-5f, 0x0p+0f, 0x1.f072f4p-11f,
};
inline constexpr Diseno subida1 { 0.10f * 0.5f, -90.0f, subida1Taps, (int) std::size (subida1Taps) };
inline constexpr Diseno bajada1 { 0.12f * 0.5f, -75.0f, bajada1Taps, (int) std::size (bajada1Taps) };
inline constexpr Diseno subida2 { 0.10f, -80.0f, subida2Taps, (int) std::size (subida2Taps) };
inline constexpr Diseno bajada2 { 0.12f, -65.0f, bajada2Taps, (int) std::size (bajada2Taps) };
inline constexpr Diseno corta4 { 0.0f, 0.0f, corta4Taps, (int) std::size (corta4Taps), 9.0f };
inline constexpr Diseno corta8 { 0.0f, 0.0f, corta8Taps, (int) std::size (corta8Taps), 8.0f };
inline constexpr Diseno corta16 { 0.0f, 0.0f, corta16Taps, (int) std::size (corta16Taps), 6.0f };
inline constexpr Diseno corta32 { 0.0f, 0.0f, corta32Taps, (int) std::size (corta32Taps), 6.0f };
} // namespace fervox::tapsmediabanda
