#pragma once
// A map control's non-visual side: it is attached to an open library by handle, opens one of the
// library's compound maps by name and works on that map's layer configurations (LayerConfigs), which
// the library stores. Changes are written at once; several controls that open the same map see the
// same configurations. Position 0 is drawn last (on top); new configurations go to position 0.
// Named selection sets ("HoleSelection" ...) belong to the control and are not stored.

#include "mapengine/LayerConfig.h"
#include "mapengine/MapTypes.h"
#include "mapengine/OidList.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>
#include <optional>

namespace mapengine {

struct MapRecord;
struct LibraryState;

class CompoundMap {
 public:
  /// Attaches the control to the open library of a handle; false (and detached) when none has it.
  bool attach(int libraryHandle);
  int libraryHandle() const { return mHandle; }
  /// Opens a compound map of the attached library by name; false when there is none.
  bool open(const QString& name);
  void close();
  bool isOpen() const;
  /// The open map's name; empty when none is open.
  QString name() const;

  // --- LayerConfigs ---
  int count() const;
  QStringList names() const;
  /// The configuration at a position from 0; nullopt out of range.
  std::optional<LayerConfig> at(int position) const;
  /// The configuration of a layer name (case-insensitive); nullopt when the map has none.
  std::optional<LayerConfig> config(const QString& layerName) const;
  /// Position of a layer name's configuration; -1 when absent.
  int position(const QString& layerName) const;
  /// Adds a configuration for a library layer at position 0 (default style, visible). False when no
  /// map is open, the library has no layer of that name, or the map already has it.
  bool create(const QString& layerName);
  /// Removes a layer name's configuration; false when the map has none.
  bool remove(const QString& layerName);
  /// Gives a library layer made anew its configuration back in one change: a new configuration
  /// (default settings) with the old one's drawing style, at the old one's position; at position 0
  /// when the map had none. Nothing is written when the map holds it so already. False when no map
  /// is open or the library has no layer of that name.
  bool renew(const QString& layerName);
  /// Moves the configuration at position from to position to (the others keep their order); false
  /// for a position out of range.
  bool move(int from, int to);
  /// Replaces the configuration of config.name (visibility, scale range, style, annotations ...);
  /// false when the map has none of that name.
  bool update(const LayerConfig& config);
  bool setVisible(const QString& layerName, bool visible);
  bool setScaleRange(const QString& layerName, double minScale, double maxScale);
  bool setStyle(const QString& layerName, const DrawingStyle& style);
  /// Replaces every configuration of the open map as given, position 0 first, unchecked against the
  /// library's layers (a copy of another library's map, its places for temporary layers included).
  /// False when no map is open or the write fails.
  bool replaceAll(const QVector<LayerConfig>& configs);

  /// Adds an image layer at position 0 for a raster file that GDAL can read; its georeferencing is
  /// the file's own, or pixel units when it has none. False when the file does not open as a raster,
  /// the name is empty or taken.
  bool addImageLayer(const QString& layerName, const QString& imagePath);
  /// Georeferences an image layer by three control points: pixel positions (column, row) and the map
  /// coordinates they stand for, taken as they stand. False when the layer is no image layer or the
  /// points lie on a line.
  bool georeference(const QString& layerName, const std::array<MapPoint, 3>& pixels,
                    const std::array<MapPoint, 3>& mapPoints);
  /// Georeferences an image layer in a projection: the image is taken to be a flat map in the
  /// projection's plane, placed there by the three pairs (map points as longitude and latitude), and
  /// drawn from a copy warped to longitude and latitude, kept in the folder "<library>_images"
  /// beside the library; the layer takes the projection. Under code 0 the map points are taken as
  /// they stand and the image is drawn as it is. False, leaving the layer as it was, when the layer
  /// is no image layer, the projection is not set up, the points lie on a line or the warp fails.
  bool georeference(const QString& layerName, const std::array<MapPoint, 3>& pixels,
                    const std::array<MapPoint, 3>& mapPoints, const ImageProjection& projection);

  // --- selection sets of the control ---
  OidList selectionSet(const QString& name) const { return mSelections.value(name); }
  void setSelectionSet(const QString& name, const OidList& oids) { mSelections.insert(name, oids); }

  /// Commits the map's layer configuration (already stored; true while a map is open).
  bool commit();

 private:
  MapRecord* record() const;
  LibraryState* state() const;
  bool change(const std::function<bool(MapRecord&)>& edit);
  QString newWarpedImagePath(const QString& layerName) const;
  int mHandle = 0;
  qint64 mMapId = 0;
  QHash<QString, OidList> mSelections;
};

}  // namespace mapengine
