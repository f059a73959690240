#pragma once
// The sphere visualization library's programming interface to the app: one
// include for the account records and sets, the layout step and its
// render-ready model, the style models, the renderer the app embeds, the
// delegate and the helpers the app uses.

#include "KestrovaViz/Computation/SphereDataProcessor.h"
#include "KestrovaViz/Computation/SpherePointGenerator.h"
#include "KestrovaViz/Export.h"
#include "KestrovaViz/Extensions/BundleExtensions.h"
#include "KestrovaViz/Extensions/ColorExtensions.h"
#include "KestrovaViz/Extensions/FontExtensions.h"
#include "KestrovaViz/Extensions/HullIndexModel.h"
#include "KestrovaViz/Extensions/ImageExtensions.h"
#include "KestrovaViz/Extensions/NodeExtensions.h"
#include "KestrovaViz/Extensions/Shuffle.h"
#include "KestrovaViz/Extensions/Vector3.h"
#include "KestrovaViz/Models/RenderingDataModel.h"
#include "KestrovaViz/Models/RenderingStyleModel.h"
#include "KestrovaViz/Models/RotationalSpeedSample.h"
#include "KestrovaViz/Models/SceneLabel.h"
#include "KestrovaViz/Models/SphereAction.h"
#include "KestrovaViz/Models/VizSet.h"
#include "KestrovaViz/Models/VizUserAccount.h"
#include "KestrovaViz/Nodes/MarkerNode.h"
#include "KestrovaViz/Nodes/PanningNode.h"
#include "KestrovaViz/Nodes/SphereNode.h"
#include "KestrovaViz/Scenes/Renderer/SphereRendererViewController.h"
#include "KestrovaViz/Scenes/Sphere/SKGlobeViewController.h"
#include "KestrovaViz/ViewModels/FacetViewModel.h"
#include "KestrovaViz/ViewModels/VizCategoryViewModel.h"
#include "KestrovaViz/ViewModels/VizUserAccountConnectionViewModel.h"
#include "KestrovaViz/ViewModels/VizUserAccountViewModel.h"
#include "KestrovaViz/VizDelegate.h"

namespace viz {

// The library's version, for the app's about and support texts.
KESTROVA_VIZ_API const char* libraryVersion();

}  // namespace viz
