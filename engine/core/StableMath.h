#pragma once
// Transcendental functions that give the same bits on every machine. The C
// library's versions differ between targets in the last place (x86 picks
// fused variants at run time, arm64 builds fuse multiply-adds), which is
// enough to make a recorded replay end differently on a phone. Everything
// the simulation feeds on (rotations, paths, physics shapes, aim, tweens)
// uses these; drawing-only code may keep the library's.
//
// Evaluated in double with plain IEEE operations (this code is built with
// floating-point contraction off), rounded once to float: accurate to well
// under a float's last place for the ranges a game uses.
namespace vantage::stable {

float sin(float x);
float cos(float x);
void sinCos(float x, float& s, float& c);
float tan(float x);
float atan(float x);
float atan2(float y, float x);
float asin(float x);
float acos(float x);
float exp(float x);
float log(float x);
float exp2(float x);
float log2(float x);
// x^y for x >= 0 (a negative base gives NaN, as the library's does for a
// fractional power); 0^0 is 1.
float pow(float x, float y);
float tanh(float x);

}  // namespace vantage::stable
