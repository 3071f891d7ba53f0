#!/usr/bin/python3
"""The baseline of bench_mapcanvas: QGIS renders one layer of a GeoPackage at 1920x1080 with its
parallel render job, headless, a few times; prints the median and the best time in milliseconds.

    QT_QPA_PLATFORM=offscreen /usr/bin/python3 bench/qgis_render.py LIBRARY.gpkg TABLE WEST SOUTH EAST NORTH [RUNS]

TABLE is the layer's feature table in the GeoPackage (ogrinfo lists them). The view is given in
degrees; QGIS draws it in the layer's own coordinates, filled, outlined, antialiased.
"""
import statistics
import sys
import time

from qgis.core import (QgsApplication, QgsFillSymbol, QgsMapRendererParallelJob, QgsMapSettings,
                       QgsRectangle, QgsSingleSymbolRenderer, QgsVectorLayer)
from qgis.PyQt.QtCore import QSize
from qgis.PyQt.QtGui import QColor


def main():
    path, table = sys.argv[1], sys.argv[2]
    west, south, east, north = (float(v) for v in sys.argv[3:7])
    runs = int(sys.argv[7]) if len(sys.argv) > 7 else 5
    app = QgsApplication([], False)
    app.initQgis()
    layer = QgsVectorLayer(f"{path}|layername={table}", "areas", "ogr")
    if not layer.isValid():
        print("layer not valid", file=sys.stderr)
        return 1
    symbol = QgsFillSymbol.createSimple({"color": "255,200,200", "outline_color": "160,0,0"})
    layer.setRenderer(QgsSingleSymbolRenderer(symbol))
    settings = QgsMapSettings()
    settings.setLayers([layer])
    settings.setDestinationCrs(layer.crs())
    settings.setOutputSize(QSize(1920, 1080))
    settings.setExtent(QgsRectangle(west, south, east, north))
    settings.setBackgroundColor(QColor(255, 255, 255))
    settings.setFlag(QgsMapSettings.Antialiasing, True)
    times = []
    for _ in range(runs + 1):
        job = QgsMapRendererParallelJob(settings)
        start = time.perf_counter()
        job.start()
        job.waitForFinished()
        times.append((time.perf_counter() - start) * 1000)
    times = times[1:]  # the first run warms the provider
    print(f"qgis {table} median {statistics.median(times):.1f} ms best {min(times):.1f} ms over {runs} runs")
    app.exitQgis()
    return 0


if __name__ == "__main__":
    sys.exit(main())
