#pragma once
// The public header of engine/render: the Renderer system, the scene components it draws, the
// virtual cameras, textures and render targets, the overlay hook and pictures in memory.

#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/CameraPose.h"
#include "engine/render/Display.h"
#include "engine/render/GpuContext.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticlePool.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/render/RenderOverlay.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/VirtualCamera.h"
