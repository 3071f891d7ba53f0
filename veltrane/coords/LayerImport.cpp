/*
 * Rebuilds a registration layer in one unit of work. The old attribute rows go first, the layer is
 * renewed empty, and each row is then drawn through Draw_CoodEntity. The ids of the new figures
 * are collected on the way and inserted as attribute rows in one call before the commit. A problem
 * of a single row is told and the import goes on, while a refusal by the layer or the library
 * returns before the commit and so undoes the whole rebuild.
 */
#include "veltrane/coords/LayerImport.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/helpers/TextHelpers.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/ui/MessageService.h"
#include "mapengine/MapLibrary.h"
#include "mapengine/UnitOfWork.h"
#include "veltrane/coords/MapLayers.h"
#include "veltrane/coords/ProjectFigures.h"

#include <vector>

namespace casecoords {

namespace {

const QString& kPlanningLayer = schema::kPlanningAreaTable;
constexpr int kProgressLimit = 32767;

void showPlain(const forms::MapContext& context, const QString& text) {
  ui::answerOf(context.ask, {text, QString(), ui::MsgIcon::None, ui::MsgButtons::Ok, ui::MsgAnswer::Ok});
}

void showCritical(const forms::MapContext& context, const QString& text) {
  ui::answerOf(context.ask, {text, QStringLiteral("错误"), ui::MsgIcon::Critical});
}

void refresh(ImportProgress* progress) {
  if (progress) progress->refresh();
}

// The value stops one below the maximum: with a maximum of 3 it goes to 1, then 2, and stays at 2
// for the third row. Rows beyond a capped maximum therefore cannot overrun the bar.
void advance(ImportProgress* progress) {
  if (!progress) return;
  if (progress->value() + 1 < progress->maximum()) progress->setValue(progress->value() + 1);
  progress->refresh();
}

// Draws the figure of one registration row; its attribute row (OID, 申请序号) is added to rows.
void importRow(forms::MapContext& context, const db::Record& row, const QString& layerName, ImportProgress* progress,
               std::vector<std::pair<qint64, QString>>& rows) {
  // Rows for the planning layer need not carry 项目类型, so they get a fixed kind that passes the test
  // below.
  const double kind = layerName == kPlanningLayer ? 100 : row.number(schema::kProjectType);
  if (kind <= 0) return;
  if (row.isNull(schema::kCaseSerial)) {
    showPlain(context, QStringLiteral("导入失败,申请序号为 NULL"));
    refresh(progress);
    return;
  }
  const double sqxh = row.number(schema::kCaseSerial);
  const QString coordText = db::FieldText(row, schema::kAreaCoords);
  if (strings::TrimBlanks(coordText).isEmpty()) {
    showCritical(context, QStringLiteral("申请序号:") + vb::str(sqxh) + QStringLiteral(",无坐标数据！") +
                              QStringLiteral("\n\r") + QStringLiteral("请检查该矿区坐标数据后，重新进行数据导入！"));
    refresh(progress);
    return;
  }
  const DrawResult drawn = Draw_CoodEntity(*context.library, coordText, layerName);
  if (drawn.isDrawn()) {
    rows.emplace_back(drawn.oid, strings::TrimBlanks(vb::str(sqxh)));
  } else if (drawn.status != DrawStatus::NoCoordinates) {
    // A text that is not blank but holds no blocks gives NoCoordinates and is passed over without
    // a message.
    showPlain(context, QStringLiteral("导入失败,申请序号=") + vb::str(sqxh) + u'\n' + drawn.message);
    refresh(progress);
  }
}

bool fail(forms::MapContext& context, const QString& message) {
  showCritical(context, message);
  return false;
}

}  // namespace

bool Import_TableToLayer(forms::MapContext& context, const db::Recordset& rows, const QString& layerName,
                         ImportProgress* progress) {
  if (!isRegistrationLayer(layerName)) return fail(context, QStringLiteral("地理底图上缺少[%1]图层！").arg(layerName));
  // What the rows tell the clerk (a row without coordinates, a figure refused) comes after the write.
  ui::HeldMessages later;
  {
    // Figures and attribute rows in one write of the library: both change or neither does.
    mapengine::UnitOfWork unit(*context.library);
    if (!unit.deleteRows(layerName)) return fail(context, QStringLiteral("图形属性表写入失败：%1").arg(unit.failure()));
    if (rows.rowCount() > 0 && progress) {
      // 40000 rows give a maximum of 32767. Without rows the bar is not started, since its maximum
      // must be at least 1.
      progress->start(qMin(rows.rowCount(), kProgressLimit));
      progress->refresh();
    }
    mapengine::MapLayer layer = Renew_Maplayer(context, layerName);
    if (!layer.isValid()) {
      if (progress) progress->finish();
      return fail(context, QStringLiteral("图层[%1]重建失败！").arg(layerName));
    }
    const mapengine::MapTemplate tpl = context.library->templateById(layer.templateId());
    // The binding is made anew because the renewal may have replaced the layer; a layer without a
    // valid template is bound with an empty template name.
    layer.bindAttributeTable(tpl.isValid() ? tpl.name : QString(), layerName);

    std::vector<std::pair<qint64, QString>> attributeRows;
    for (const db::Record& row : rows) {
      importRow(context, row, layerName, progress, attributeRows);
      // Rows that were passed over advance the bar too, so it counts rows and not figures.
      advance(progress);
    }
    if (progress) progress->finish();

    if (!unit.insertRows(layerName, attributeRows))
      return fail(context, QStringLiteral("图形属性表写入失败：%1").arg(unit.failure()));
    if (const mapengine::WorkOutcome outcome = unit.commit(); !outcome.ok())
      return fail(context, QStringLiteral("图形写入图库失败：%1").arg(outcome.failure));
  }
  // Runs after the block has ended the unit, because it resets other layers and commits the
  // library itself.
  finishFigureChange(context);
  return true;
}

}  // namespace casecoords
