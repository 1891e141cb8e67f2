// The surface from above on the basic tier: sky reflection from the cube map, no render textures.
#pragma queue 3000
#pragma blend alpha
#pragma cull off
#pragma default _HighColor 0.25 0.5 1 0.75
#pragma default _LowColor 0.02 0.09 0.16 1
#pragma default _DepthColor 0.0 0.08 0.16 1
#pragma default _SpecColorH 1 0.95 0.85 1
#pragma default _SpecColorL 0.6 0.7 0.8 1
#pragma default _UnderColor 0.2 0.2 1 1
#pragma default _DynReflColor 1 1 1 0.4
#pragma default _FoamColor 0.9 0.9 0.9 0.9
#pragma default _EdgeColor 0.9 0.9 0.9 0.9
#pragma default _TideColor 0 0 0 0
#pragma default _OverallBright 1
#pragma default _OverallTrans 1
#pragma default _Displacement 1
#pragma default _undalia_HeightProjection 1
#pragma default _WaterGridStep 0.00625
#pragma default _WaterGridSize 40
#pragma default _Surface1_ST 1 1 0 0
#pragma default _WaveLargeTex_ST 1 1 0 0
#pragma default _Surface2_ST 1 1 0 0
#pragma default _FoamTex_ST 1 1 0 0
#pragma default _FoamOverlay_ST 1 1 0 0
#pragma default _Surface1 grey
#pragma default _WaveLargeTex normal
#pragma default _Surface2 grey
#pragma default _WaveRamp grey
#pragma default _DepthRamp white
#pragma default _FoamRamp black
#pragma default _FoamTex black
#pragma default _FoamOverlay black
#pragma default _ReflectionTex black
#include "water/WaterSurface.glsl"
