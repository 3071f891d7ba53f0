/*
 * Makes a synthetic mining register in which a row depends on nothing but a seed and a serial
 * number, and inserts rows in batches or builds a whole database file. row() gathers the project
 * type, licence number and area, then fills the rest from random draws. area() takes a centre from
 * site(), lays blocks out in metres about it, and writes them as degrees or plane coordinates
 * while measuring what it wrote. Streams are keyed by serial and purpose, so rows can be made in
 * any order; within one stream, adding or moving a draw changes the values after it.
 */
#include "bench/support/RegisterGenerator.h"

#include "bench/support/BenchSupport.h"
#include "common/core/db/Connection.h"
#include "common/core/db/Schema.h"
#include "mapengine/GaussKruger.h"
#include "mapengine/Measure.h"

#include <QDate>
#include <QFile>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace bench {

namespace {

// Serves both the schema lookup in columns() and the insert statement, so the two cannot name
// different tables.
const QString kTable = QStringLiteral("采矿申请登记");

// The province: its extent in degrees and its 14 issuing authorities (the province and 13
// prefectures, codes 430000 and 430100 .. 431300).
constexpr double kWest = 108.8;
constexpr double kEast = 114.2;
constexpr double kSouth = 24.6;
constexpr double kNorth = 30.1;
// Together with kYears this fixes how licenceNo() splits an index: 14 authorities by 25 years give
// 350 combinations per running number. Changing either renumbers the licences.
constexpr int kAuthorities = 14;
constexpr int kYears = 25;  // licence years 2000 .. 2024
constexpr int kDistricts = 60;
constexpr double kClustered = 0.5;  // share of rights in a mining district, the rest anywhere
// At 27° north 0.3° of longitude is about 30 km and 0.25° of latitude about 28 km, so a district
// comes out roughly round on the ground.
constexpr double kSpreadLon = 0.3;  // standard deviation about a district's centre, degrees
constexpr double kSpreadLat = 0.25;

// Independent random streams of one row, so that a row's licence number or area can be had without
// making the rest of it.
enum class Stream : quint64 { Districts = 1, Site, Size, Layout, Kind, Dates, Text };

// Both steps, the shifted xor and the multiplication by an odd number, can be undone modulo 2^64,
// so different inputs give different outputs and close inputs still end far apart.
quint64 finalise(quint64 z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// SplitMix64: small, fast and the same on every compiler (the standard distributions are not).
class Rng {
 public:
  // The purpose sits in the low 8 bits and the serial above them, so the pairs stay distinct while
  // Stream values are below 256: serial 3 with Site (2) gives 3 * 256 + 2 = 770. Renumbering
  // Stream changes the generated data.
  Rng(quint64 seed, int serial, Stream stream)
      : mState(finalise(seed * 0x9E3779B97F4A7C15ull ^ finalise((quint64(serial) << 8) | quint64(stream)))) {}

  quint64 next() { return finalise(mState += 0x9E3779B97F4A7C15ull); }
  // Keeps the top 53 bits, as many as a double's significand holds, so the conversion is exact and
  // 1 is not reached.
  double uniform() { return double(next() >> 11) * 0x1.0p-53; }  // [0, 1)
  double between(double low, double high) { return low + (high - low) * uniform(); }
  // Gives 0 .. n - 1, as uniform() stays below 1. An n of 0 would still give 0, so callers that
  // index or count back must rule out an empty range first.
  int below(int n) { return int(uniform() * n); }
  int range(int low, int high) { return low + below(high - low + 1); }  // both ends included
  bool chance(double p) { return uniform() < p; }
  double normal() {
    // Box-Muller transform. Taking 1 - uniform() moves the range to (0, 1], which keeps the
    // logarithm away from zero.
    const double radius = std::sqrt(-2 * std::log(1 - uniform()));  // two draws, in a fixed order
    return radius * std::cos(2 * std::numbers::pi * uniform());
  }
  // Returns a reference into the array passed in. When that array is a temporary, as in many calls
  // from row(), the value has to be used or copied within the same statement.
  template <typename T, size_t N>
  const T& pick(const std::array<T, N>& items) {
    return items[size_t(below(int(N)))];
  }

 private:
  // Advances with each draw, so helpers take the generator by reference; a copy would repeat the
  // same numbers.
  quint64 mState;
};

double round2(double v) {
  return std::round(v * 100) / 100;
}

// ---- areas ---------------------------------------------------------------------------------

// One block of an area, its corners in metres east (x) and north (y) of the right's centre.
struct Block {
  // The ring is left open: the first corner is not repeated at the end, and the number of corners
  // is what gets written as the block's point count.
  mapengine::Ring corners;
  int upper = 0;
  int lower = 0;
  QString label;
  int nature = 1;  // 1 counted, -1 cut out, 0 counted but written empty
};

// The two radii let layoutBlocks() place other blocks without geometry tests: what fits in the
// inner disc is inside the shape, and circles of the outer radii that do not touch mean separate
// shapes.
struct Shape {
  mapengine::Ring corners;
  double inRadius = 0;   // a disc of this radius about the centre lies inside
  double outRadius = 0;  // the corners lie within this radius
};

// aspect is width over height, and w and h are half sides, hence the area 4wh. For 20 000 m² and
// aspect 2, w = sqrt(40 000) / 2 = 100 and h = 20 000 / 400 = 50: a block of 200 by 100 m. The
// corners run clockwise from the north-west.
Shape rectangle(double areaM2, double aspect, mapengine::MapPoint centre = {}) {
  const double w = std::sqrt(areaM2 * aspect) / 2;
  const double h = areaM2 / (4 * w);
  const double x = centre.x;
  const double y = centre.y;
  return {{{x - w, y + h}, {x + w, y + h}, {x + w, y - h}, {x - w, y - h}}, std::min(w, h), std::hypot(w, h)};
}

// A star-shaped polygon of n corners about the origin, each corner's angle and distance jittered.
Shape polygon(Rng& rng, double areaM2, int n) {
  const double step = 2 * std::numbers::pi / n;
  // Solves the area of a regular n-gon, n / 2 * r² * sin(step), for r. The jitter below then moves
  // the real area off the target, which is why the recorded area is measured from the written
  // corners.
  const double r0 = std::sqrt(areaM2 / (n / 2.0 * std::sin(step)));
  Shape s;
  for (int i = 0; i < n; ++i) {
    // The jitter is at most 0.3 of a step either way, so neighbouring corners stay 0.4 to 1.6
    // steps apart and cannot swap places. With five corners or more the widest gap is about 115°,
    // under the half turn at which the centre would fall outside.
    const double angle = -i * step + (rng.uniform() - 0.5) * 0.6 * step;  // clockwise
    const double r = r0 * rng.between(0.8, 1.2);
    s.corners.push_back({r * std::cos(angle), r * std::sin(angle)});
  }
  // The nearest an edge can come to the centre is when both its ends lie at 0.8 r0 and the gap is
  // widest; half that gap is 0.8 of a step.
  s.inRadius = 0.8 * r0 * std::cos(0.8 * step);  // the widest gap between corners is 1.6 steps
  s.outRadius = 1.2 * r0;
  return s;
}

// Log-normal about 0.12 km², most between 0.04 and 0.4 km², a few large mines up to 30 km².
double targetAreaKm2(quint64 seed, int serial) {
  // Has a stream to itself, so site() can ask for the size of another row without disturbing any
  // other draw. The clamp keeps the tails within 0.02 to 30 km².
  Rng rng(seed, serial, Stream::Size);
  return std::clamp(0.12 * std::exp(1.1 * rng.normal()), 0.02, 30.0);
}

// The guaranteed inner radius of a first block of the given area (metres), for placing overlaps.
double inRadiusOf(double areaKm2) {
  // Works from the area alone, so that site() need not lay the block out: 1 km² gives 280 m.
  return 0.28 * std::sqrt(areaKm2 * 1e6);
}

// Lays out one to three blocks about the origin. The first sits at the centre and gives the right
// its elevations; the others are placed by its radii, either as separate blocks around it or as a
// cut-out within it.
std::vector<Block> layoutBlocks(Rng& rng, double areaKm2) {
  const double areaM2 = areaKm2 * 1e6;
  // Polygons only where corners stay well apart once written in whole arc seconds.
  const Shape first = areaKm2 >= 0.3 && rng.chance(0.4) ? polygon(rng, areaM2, rng.range(5, areaKm2 >= 1 ? 8 : 6))
                                                        : rectangle(areaM2, rng.between(0.5, 2.0));
  // Gives one block in 78% of rows, two in 16% and three in 6%.
  const double u = rng.uniform();
  const int count = u < 0.78 ? 1 : u < 0.94 ? 2 : 3;
  const int upper = 10 * rng.range(15, 120);
  std::vector<Block> blocks;
  // A braced list is evaluated from left to right, so the depth is drawn before the nature on
  // every compiler. Depths of 50 to 600 m under a top of 150 to 1200 m can put the lower elevation
  // below zero.
  blocks.push_back({first.corners, upper, upper - 10 * rng.range(5, 60), {}, rng.chance(0.15) ? 0 : 1});
  const double direction = rng.between(0, 2 * std::numbers::pi);
  for (int k = 2; k <= count; ++k) {
    Block b;
    b.upper = upper - 10 * rng.range(0, 5);
    b.lower = b.upper - 10 * rng.range(5, 40);
    if (k == 3 && areaKm2 >= 0.3 && rng.chance(0.5)) {
      // A square with half side 0.35 of the inner radius, so its corners lie at about 0.495 of
      // that radius, well inside. For an inner radius of 100 m the area is 4 * 35² = 4900 m², a
      // side of 70 m.
      b.corners = rectangle(4 * std::pow(0.35 * first.inRadius, 2), 1).corners;  // a cut-out inside the first
      b.nature = -1;
    } else {
      const double area = areaM2 * rng.between(0.15, 0.5);
      const double aspect = rng.between(0.6, 1.6);
      const double angle = direction + (k - 2) * std::numbers::pi;  // the third opposite the second
      // At least 1.2 times the sum of the two outer radii, so the blocks cannot touch whatever
      // their direction. The rectangle is built once for its radius and again at its final place;
      // neither call draws a random number.
      const double distance = (first.outRadius + rectangle(area, aspect).outRadius) * rng.between(1.2, 2.0);
      b.corners = rectangle(area, aspect, {distance * std::cos(angle), distance * std::sin(angle)}).corners;
      b.nature = rng.chance(0.15) ? 0 : 1;
    }
    blocks.push_back(std::move(b));
  }
  // Labels go to rows with several blocks, half of the time, and a cut-out gets none. As a cut-out
  // can only be the third block, the numbers have no gaps.
  if (count > 1 && rng.chance(0.5))
    for (int k = 0; k < count; ++k)
      if (blocks[size_t(k)].nature != -1) blocks[size_t(k)].label = QStringLiteral("%1号矿体").arg(k + 1);
  return blocks;
}

// Packed degrees DDD.MMSS of a whole number of arc seconds.
QString packedDegrees(qint64 seconds) {
  // Minutes and seconds are two-digit fields after the point, not a decimal fraction: 404 125 s is
  // 112° 15' 25" and gives "112.1525". Expects a value of zero or more.
  return QString::asprintf("%03lld.%02lld%02lld", seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

// Builds the coordinate text: the block count, then for each block its point count, its points as
// number, x, y, and last upper, lower, label and nature. The calls must follow that order, with as
// many point() calls as beginBlock() announced, since nothing here checks it. A rectangle without
// a label reads "1,4,1,x,y,2,x,y,3,x,y,4,x,y,300,100,,1,".
class AreaWriter {
 public:
  explicit AreaWriter(int blocks) { mText = QString::number(blocks) + QLatin1Char(','); }

  void beginBlock(int points) { token(QString::number(points)); }
  void point(int number, const QString& x, const QString& y) {
    token(QString::number(number));
    token(x);
    token(y);
  }
  void endBlock(const Block& b) {
    token(QString::number(b.upper));
    token(QString::number(b.lower));
    token(b.label);
    // An empty token still writes its comma, so the number of fields stays the same; nature 0
    // after an empty label ends the text in ",,,".
    token(b.nature == 0 ? QString() : QString::number(b.nature));
  }
  QString text() const { return mText; }

 private:
  void token(const QString& t) {
    mText += t;
    // The comma ends a token rather than separating two, so the finished text also ends in one.
    mText += QLatin1Char(',');
  }
  QString mText;
};

// One corner as written and as measured.
struct Corner {
  QString x;  // the token texts
  QString y;
  mapengine::MapPoint at;  // for the area: degrees (longitude, latitude) or plane metres (easting, northing)
};

// Writes every block through corner() and gives the area in m², counted blocks less cut-outs.
template <typename CornerOf>
double writeBlocks(AreaWriter& writer, const std::vector<Block>& blocks, mapengine::ProjType kind, CornerOf corner) {
  double area = 0;
  for (const Block& b : blocks) {
    writer.beginBlock(int(b.corners.size()));
    mapengine::Ring ring;
    // Point numbers start again at 1 in each block.
    int number = 0;
    for (const mapengine::MapPoint& offset : b.corners) {
      const Corner c = corner(offset);
      writer.point(++number, c.x, c.y);
      // The ring takes the corner as rounded for writing, not the original offset, so the area
      // agrees with the text that a reader will parse.
      ring.push_back(c.at);
    }
    writer.endBlock(b);
    area += (b.nature == -1 ? -1 : 1) * mapengine::Measure::ringArea(ring, kind);
  }
  return area;
}

// Corners in whole arc seconds; the box holds their extremes in decimal degrees.
void writeGeographic(SyntheticArea& out, const std::vector<Block>& blocks, double lon, double lat) {
  // Metres per degree near the centre, good enough because the offsets are small. A degree of
  // longitude shrinks with the cosine of the latitude: about 99 190 m at 27°.
  const double metresPerDegreeLat = 110574;
  const double metresPerDegreeLon = 111320 * std::cos(lat * std::numbers::pi / 180);
  AreaWriter writer(int(blocks.size()));
  mapengine::MapRect box;
  out.areaKm2 = writeBlocks(writer, blocks, mapengine::ProjType::Geographic, [&](const mapengine::MapPoint& offset) {
    // Rounding to whole seconds comes first, and the text, the box and the measured area all
    // derive from the rounded value. One second is about 31 m of latitude, so small blocks change
    // shape visibly.
    const qint64 x = std::llround((lon + offset.x / metresPerDegreeLon) * 3600);
    const qint64 y = std::llround((lat + offset.y / metresPerDegreeLat) * 3600);
    const mapengine::MapPoint degrees{x / 3600.0, y / 3600.0};
    box.include(degrees);
    return Corner{packedDegrees(x), packedDegrees(y), degrees};
  });
  out.coord = writer.text();
  out.west = box.minX;
  out.east = box.maxX;
  out.south = box.minY;
  out.north = box.maxY;
}

// Plane corners rounded to centimetres; the box comes from the lowest and highest x and y, converted
// back to degrees, as the register's own extent does it.
void writePlane(SyntheticArea& out, const std::vector<Block>& blocks, double lon, double lat, double zoneWidth) {
  mapengine::GaussKruger gk;
  gk.configure(lon, zoneWidth);
  // Here x is the northing and y the easting, the opposite of the block offsets, where x points
  // east.
  const mapengine::PlaneCoord centre = gk.forward({lon, lat}).value_or(mapengine::PlaneCoord{});
  AreaWriter writer(int(blocks.size()));
  mapengine::MapRect box;  // x northing, y easting
  out.areaKm2 = writeBlocks(writer, blocks, mapengine::ProjType::GaussPlane, [&](const mapengine::MapPoint& offset) {
    // The axes cross over on purpose: the northward offset is added to x and the eastward one to
    // y.
    const double x = round2(centre.x + offset.y);
    const double y = round2(centre.y + offset.x);
    box.include(mapengine::MapPoint{x, y});
    // The text has x (northing) first, while the point for the area is turned back to easting
    // first, as Corner requires.
    return Corner{QString::number(x, 'f', 2), QString::number(y, 'f', 2), {y, x}};
  });
  // Two opposite corners of the plane box are converted, not every point. Grid north and true
  // north differ away from the central meridian, so these degrees are close to the block's real
  // extremes but need not equal them.
  const auto low = gk.inverse({box.minX, box.minY}).value_or(mapengine::GeoCoord{});
  const auto high = gk.inverse({box.maxX, box.maxY}).value_or(mapengine::GeoCoord{});
  out.coord = writer.text();
  out.west = low.longitude;
  out.south = low.latitude;
  out.east = high.longitude;
  out.north = high.latitude;
}

// ---- names and texts ---------------------------------------------------------------------------

constexpr std::array kPlaceFirst{"青", "石", "金", "龙", "马", "白", "黄", "红", "长", "大",
                                 "小", "东", "西", "南", "北", "新", "高", "桃", "柳", "杨",
                                 "凤", "云", "花", "鹤", "铜", "银", "双", "三", "平", "安"};
// With the 30 first characters this makes 600 place names, so names repeat in a large register.
constexpr std::array kPlaceSecond{"山", "岭", "坪", "冲", "塘", "溪", "坳", "湾", "江", "河",
                                  "桥", "田", "村", "洞", "岩", "峰", "林", "源", "口", "寨"};
constexpr std::array kSurnames{"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "周", "吴",
                               "徐", "孙", "朱", "马", "胡", "郭", "林", "何", "高", "罗",
                               "郑", "梁", "谢", "宋", "唐", "邓", "彭", "曾", "蒋", "谭"};
constexpr std::array kGiven{"国", "建", "华", "明", "伟", "军", "平", "志", "文", "强",
                            "红", "英", "勇", "林", "春", "海", "新", "德", "福", "学"};

// The texts are UTF-8 literals and go through QString::fromUtf8 where they are used. row() also
// reads the code as a class: below 6000 a mine may be underground.
struct Mineral {
  int code;
  const char* name;
  const char* mine;     // the mine's name ends in this
  const char* product;  // 最终产品
  int weight;
};

// The weights add up to 100, so at present each one is a percentage; pickMineral() sums them
// itself, so the total may change.
constexpr std::array<Mineral, 16> kMinerals{{
    {1001, "煤", "煤矿", "原煤", 8},
    {2001, "铁矿", "铁矿", "铁精矿", 4},
    {2101, "锰矿", "锰矿", "锰精矿", 3},
    {3001, "铜矿", "铜矿", "铜精矿", 2},
    {3101, "铅矿", "铅锌矿", "铅精矿、锌精矿", 4},
    {3501, "钨矿", "钨矿", "钨精矿", 3},
    {3701, "锑矿", "锑矿", "锑精矿", 3},
    {4001, "金矿", "金矿", "金精矿", 3},
    {5301, "萤石", "萤石矿", "萤石精粉", 3},
    {6101, "水泥用石灰岩", "石灰石矿", "水泥用石灰石", 10},
    {6102, "建筑石料用灰岩", "采石场", "碎石", 25},
    {6201, "砖瓦用页岩", "页岩矿", "页岩砖", 12},
    {6301, "建筑用砂", "砂场", "建筑用砂", 10},
    {6401, "高岭土", "高岭土矿", "高岭土", 3},
    {6501, "饰面用花岗岩", "花岗岩矿", "荒料", 4},
    {7001, "矿泉水", "矿泉水", "饮用天然矿泉水", 3},
}};

// Walks the table, taking off weights until the draw falls inside one. A draw of 10 passes coal
// (8), leaves 2, and stops at iron (4).
const Mineral& pickMineral(Rng& rng) {
  static const int total = [] {
    int t = 0;
    for (const Mineral& m : kMinerals) t += m.weight;
    return t;
  }();
  int r = rng.below(total);
  for (const Mineral& m : kMinerals) {
    if (r < m.weight) return m;
    r -= m.weight;
  }
  // Not reached while the draw is below the total; it gives the function a value on its last path.
  return kMinerals.back();
}

// Names are drawn one part per statement: the order of the draws must not be left to the compiler.
QString place(Rng& rng) {
  QString name = QString::fromUtf8(rng.pick(kPlaceFirst));
  return name + QString::fromUtf8(rng.pick(kPlaceSecond));
}

QString person(Rng& rng) {
  QString name = QString::fromUtf8(rng.pick(kSurnames));
  name += QString::fromUtf8(rng.pick(kGiven));
  // Seven names in ten have a two-character given name; the second character may repeat the first.
  if (rng.chance(0.7)) name += QString::fromUtf8(rng.pick(kGiven));
  return name;
}

template <size_t N>
QString pickText(Rng& rng, const std::array<const char*, N>& items) {
  return QString::fromUtf8(rng.pick(items));
}

// Returns text, not a number, so leading zeros survive and lengths such as 19 digits cannot
// overflow.
QString digits(Rng& rng, int count) {
  QString s;
  for (int i = 0; i < count; ++i) s += QChar(u'0' + rng.below(10));
  return s;
}

// Index 0 is the province and 1 .. 13 the prefectures, so 13 gives 431300. row() reverses this
// when it reads the authority from a licence number.
int authorityCode(int index) {
  return index == 0 ? 430000 : 430000 + index * 100;
}

// ---- the row -------------------------------------------------------------------------------

// The columns that the generator fills.
enum class Field {
  Serial,
  LicenceNo,
  ArchiveNo,
  ProjectType,
  Holder,
  Phone,
  Address,
  Postcode,
  MineName,
  Approver,
  ApprovalNo,
  Investment,
  InvestmentUnit,
  Capital,
  CapitalUnit,
  Bank,
  EconomicType,
  FundSource,
  DesignYears,
  DesignScale,
  GeologyReport,
  OreGrade,
  ByProducts,
  MiningMode,
  MiningMethod,
  DressingMethod,
  RecoveryRate,
  DilutionRate,
  DressingRecovery,
  FinalProduct,
  ExplorationAcquisition,
  PriceDisposalText,
  RightAcquisition,
  PriceDisposal,
  ExplorationLicence,
  PriceDue,
  TotalReserve,
  MainMineral,
  OtherMinerals,
  ProvenReserve,
  UsableReserve,
  AreaCoord,
  West,
  East,
  South,
  North,
  DepthTop,
  DepthBottom,
  AreaKm2,
  UseFee,
  LegalRepresentative,
  FormFiller,
  Signer,
  Checker,
  Auditor,
  Examiner,
  ExaminerOpinion,
  IssueDate,
  Term,
  AcceptanceDate,
  ValidFrom,
  ValidTo,
  District,
  ChangeKind,
  Remark,
  Count
};

// Needs one entry per Field. The array's size follows Field::Count, so an entry too many does not
// compile, but a missing one is zero-filled to {Serial, nullptr} and would overwrite the position
// of Serial. The order of entries is free, as each carries its field.
constexpr std::array<std::pair<Field, const char16_t*>, size_t(Field::Count)> kFieldColumns{{
    {Field::Serial, u"申请序号"},
    {Field::LicenceNo, u"许可证号"},
    {Field::ArchiveNo, u"项目档案号"},
    {Field::ProjectType, u"项目类型"},
    {Field::Holder, u"申请人"},
    {Field::Phone, u"电话"},
    {Field::Address, u"地址"},
    {Field::Postcode, u"邮编"},
    {Field::MineName, u"矿山名称"},
    {Field::Approver, u"项目审批机关"},
    {Field::ApprovalNo, u"批准文号"},
    {Field::Investment, u"投资额"},
    {Field::InvestmentUnit, u"投资额单位"},
    {Field::Capital, u"注册资金"},
    {Field::CapitalUnit, u"注册资金单位"},
    {Field::Bank, u"开户银行"},
    {Field::EconomicType, u"经济类型"},
    {Field::FundSource, u"资金来源"},
    {Field::DesignYears, u"设计年限"},
    {Field::DesignScale, u"设计规模"},
    {Field::GeologyReport, u"地质报告审批情况"},
    {Field::OreGrade, u"矿石品位"},
    {Field::ByProducts, u"综合回收"},
    {Field::MiningMode, u"开采方式"},
    {Field::MiningMethod, u"采矿方法"},
    {Field::DressingMethod, u"选矿方法"},
    {Field::RecoveryRate, u"采矿回采率"},
    {Field::DilutionRate, u"矿石贫化率"},
    {Field::DressingRecovery, u"选矿回收率"},
    {Field::FinalProduct, u"最终产品"},
    {Field::ExplorationAcquisition, u"探矿权取得方式"},
    {Field::PriceDisposalText, u"价款处置方式"},
    {Field::RightAcquisition, u"采矿权取得方式"},
    {Field::PriceDisposal, u"价款处置"},
    {Field::ExplorationLicence, u"勘查许可证号"},
    {Field::PriceDue, u"应缴纳采矿权价款"},
    {Field::TotalReserve, u"总储量"},
    {Field::MainMineral, u"开采主矿种"},
    {Field::OtherMinerals, u"其它主矿种"},
    {Field::ProvenReserve, u"探明地质储量"},
    {Field::UsableReserve, u"设计利用储量"},
    {Field::AreaCoord, u"区域坐标"},
    {Field::West, u"东经起"},
    {Field::East, u"东经止"},
    {Field::South, u"北纬起"},
    {Field::North, u"北纬止"},
    {Field::DepthTop, u"采深上限"},
    {Field::DepthBottom, u"采深下限"},
    {Field::AreaKm2, u"矿区面积"},
    {Field::UseFee, u"采矿权使用费"},
    {Field::LegalRepresentative, u"法定代表人"},
    {Field::FormFiller, u"填表人"},
    {Field::Signer, u"签发"},
    {Field::Checker, u"复核"},
    {Field::Auditor, u"审核"},
    {Field::Examiner, u"审查人"},
    {Field::ExaminerOpinion, u"审查人意见"},
    {Field::IssueDate, u"签发时间"},
    {Field::Term, u"有效期限"},
    {Field::AcceptanceDate, u"受理日期"},
    {Field::ValidFrom, u"有效期起"},
    {Field::ValidTo, u"有效期止"},
    {Field::District, u"所在行政区"},
    {Field::ChangeKind, u"变更类型"},
    {Field::Remark, u"备注"},
}};

// Positions of the filled columns in the declared column list, looked up once.
class ColumnSlots {
 public:
  ColumnSlots() {
    const QStringList names = RegisterGenerator::columns();
    mCount = int(names.size());
    // -1 marks a field without a column, the same value that indexOf() gives for a name it does
    // not find.
    mIndex.fill(-1);
    for (const auto& [field, name] : kFieldColumns)
      mIndex[size_t(field)] = int(names.indexOf(QString::fromUtf16(name)));
  }
  int count() const { return mCount; }
  // Sets the column's value; a column the schema does not declare is passed over.
  void set(QVariantList& row, Field field, const QVariant& value) const {
    // The row must already have count() entries, because this assigns in place and does not grow
    // the list.
    if (const int i = mIndex[size_t(field)]; i >= 0) row[i] = value;
  }

 private:
  std::array<int, size_t(Field::Count)> mIndex;
  int mCount = 0;
};

// Built at the first call and kept for the life of the program, so the name lookups are not paid
// for on every row.
const ColumnSlots& columnSlots() {
  static const ColumnSlots s;
  return s;
}

}  // namespace

RegisterGenerator::RegisterGenerator(quint64 seed) : mSeed(seed) {
  // Serial 0 is left to the generator itself, as rows count from 1. The 60 centres stay 0.2°
  // inside the extent and are not changed afterwards, and site() picks among them by index.
  Rng rng(mSeed, 0, Stream::Districts);
  for (int i = 0; i < kDistricts; ++i)
    mDistricts.push_back({rng.between(kWest + 0.2, kEast - 0.2), rng.between(kSouth + 0.2, kNorth - 0.2)});
}

// Gives an empty list when the table is not declared; append() tests for that before it uses the
// SQL.
QStringList RegisterGenerator::columns() {
  const db::TableDef* table = db::schemaTable(kTable);
  return table ? table->columnNames() : QStringList();
}

// Names every declared column with one placeholder each, in the order of columns(), which is also
// the order of the values in row().
QString RegisterGenerator::insertSql() {
  const QStringList names = columns();
  return QStringLiteral("insert into %1 (%2) values (%3)")
      .arg(kTable, names.join(','), QStringList(names.size(), QStringLiteral("?")).join(','));
}

int RegisterGenerator::projectType(int serial) const {
  Rng rng(mSeed, serial, Stream::Kind);
  // About 6% of rows are pending and get no licence: 10 in nine cases out of ten, otherwise 0,
  // which row() stores as an empty value.
  if (rng.chance(0.06)) return rng.chance(0.9) ? 10 : 0;
  const double u = rng.uniform();
  // The shares are 55% for 1010, 15% for 1020, 17% for 1030, 8% for 1040 and 5% for 1060.
  return u < 0.55 ? 1010 : u < 0.70 ? 1020 : u < 0.87 ? 1030 : u < 0.95 ? 1040 : 1060;
}

// Licence numbers: the row's index goes through a fixed permutation of [0, kMaxRows), whose value
// names the authority, the year and the serial, so that no two rows share the first eight and last
// four characters.
QString RegisterGenerator::licenceNo(int serial) const {
  const int type = projectType(serial);
  if (type < 1000) return {};
  const quint64 span = quint64(kMaxRows);
  // Serials 1 .. kMaxRows each get their own p; beyond that the values repeat. The seed merely
  // shifts the sequence, and the 64-bit product leaves ample room.
  const quint64 p = (quint64(serial - 1) * 1000003ull + mSeed % span) % span;  // 1 000 003 is prime to span
  const int authority = int(p % kAuthorities);
  const int year = int(p / kAuthorities % kYears);
  // For p = 5000: the authority is 5000 % 14 = 2, the year 357 % 25 = 7 and the number 5000 / 350
  // + 1 = 15. With type 1010 the licence is 4302000710015.
  const int number = int(p / (kAuthorities * kYears)) + 1;
  // Characters 0-5 are the authority, 6-7 the year, 8 the type digit (1040 gives 4) and 9-12 the
  // number. row() cuts the text at these positions, so the widths must not change; four digits are
  // enough while kMaxRows is at most 9999 * 350.
  return QString::asprintf("%06d%02d%d%04d", authorityCode(authority), year, type / 10 % 10, number);
}

RegisterGenerator::Place RegisterGenerator::site(int serial) const {
  Rng rng(mSeed, serial, Stream::Site);
  // The test for the first serial comes before the draw, as row 1 has no earlier right to lie
  // over.
  if (serial > 1 && rng.chance(0.07)) {
    // Over an earlier right: the centres closer than the sum of the two first blocks' inner radii.
    const int other = 1 + rng.below(serial - 1);
    // Recomputes the other right's centre rather than looking it up, so no row has to exist yet.
    // The serial falls with each call, so the recursion ends at row 1 at the latest, and with a 7%
    // chance per step it is usually one deep.
    const Place base = site(other);
    const double distance =
        rng.between(0.2, 0.8) * (inRadiusOf(targetAreaKm2(mSeed, other)) + inRadiusOf(targetAreaKm2(mSeed, serial)));
    const double angle = rng.between(0, 2 * std::numbers::pi);
    // Turns metres into degrees with the same factors as writeGeographic(). For two rights of 1
    // km² the distance lies between 112 and 448 m. This result is not clamped to the province.
    return {base.lon + distance * std::cos(angle) / (111320 * std::cos(base.lat * std::numbers::pi / 180)),
            base.lat + distance * std::sin(angle) / 110574};
  }
  if (rng.chance(kClustered)) {
    const Place& d = mDistricts[size_t(rng.below(int(mDistricts.size())))];
    // The normal distribution has no bounds, so the clamp holds a far draw 0.05° inside the
    // extent. The braces fix longitude as the first value drawn.
    return {std::clamp(d.lon + rng.normal() * kSpreadLon, kWest + 0.05, kEast - 0.05),
            std::clamp(d.lat + rng.normal() * kSpreadLat, kSouth + 0.05, kNorth - 0.05)};
  }
  return {rng.between(kWest + 0.05, kEast - 0.05), rng.between(kSouth + 0.05, kNorth - 0.05)};
}

SyntheticArea RegisterGenerator::area(int serial) const {
  const Place centre = site(serial);
  Rng rng(mSeed, serial, Stream::Layout);
  const std::vector<Block> blocks = layoutBlocks(rng, targetAreaKm2(mSeed, serial));
  SyntheticArea out;
  out.blocks = int(blocks.size());
  // The right's elevations are those of its first block; the others may reach deeper.
  out.upperElevation = blocks.front().upper;
  out.lowerElevation = blocks.front().lower;
  // Drawn from the layout stream after the blocks, so the choice of coordinates does not affect
  // their shapes. About 30% of rows are plane, and of those 70% use 3° zones and the rest 6°.
  out.plane = rng.chance(0.3);
  if (out.plane)
    writePlane(out, blocks, centre.lon, centre.lat, rng.chance(0.7) ? 3.0 : 6.0);
  else
    writeGeographic(out, blocks, centre.lon, centre.lat);
  // From m² to km² with four decimals, that is to the nearest 100 m²: 123 456 m² becomes 0.1235.
  out.areaKm2 = std::round(out.areaKm2 / 1e6 * 10000) / 10000;
  return out;
}

QVariantList RegisterGenerator::row(int serial) const {
  const ColumnSlots& c = columnSlots();
  // Starts with invalid QVariants, so a column that is not set below stays empty.
  QVariantList row(c.count());
  const int type = projectType(serial);
  const bool registered = type > 1000;
  const QString licence = licenceNo(serial);
  const SyntheticArea a = area(serial);
  Rng text(mSeed, serial, Stream::Text);
  // Kept apart from the text stream, so a change to the dates leaves the names and figures of the
  // row as they were.
  Rng dates(mSeed, serial, Stream::Dates);

  c.set(row, Field::Serial, serial);
  c.set(row, Field::ProjectType, type > 0 ? QVariant(type) : QVariant());
  if (registered) {
    c.set(row, Field::LicenceNo, licence);
    QString archive = licence;  // the number of the first registration: a new (or exchanged) licence
    // Position 8 is the type digit of the licence number. A changed or extended licence thus
    // points to an archive number with 1 there, and an exchanged one keeps its 4.
    archive[8] = type == 1040 ? u'4' : u'1';
    c.set(row, Field::ArchiveNo, archive);
  }

  // Holder and mine. Every draw is a statement of its own: the order of draws inside one expression
  // would be the compiler's choice.
  const Mineral& mineral = pickMineral(text);
  // Drawn once and used for the holder, the address and the bank, so these agree on the county.
  const QString county = place(text) + QStringLiteral("县");
  QString mineName = place(text) + QString::fromUtf8(mineral.mine);
  if (text.chance(0.1)) mineName += pickText(text, std::array{"一矿", "二矿", "北矿段", "南矿段"});
  QString holder;
  if (text.chance(0.25)) {
    holder = person(text);
  } else {
    holder = county + place(text);
    holder +=
        pickText(text, std::array{"矿业有限公司", "矿业有限责任公司", "建材有限公司", "实业有限公司", "石业有限公司"});
  }
  c.set(row, Field::Holder, holder);
  const int phoneArea = text.range(30, 46);
  c.set(row, Field::Phone, QStringLiteral("07%1-%2").arg(phoneArea).arg(digits(text, 7)));
  QString address = county + place(text) + QStringLiteral("镇");
  address += place(text) + QStringLiteral("村");
  c.set(row, Field::Address, address);
  c.set(row, Field::Postcode, QStringLiteral("4%1").arg(text.range(10000, 29999)));
  c.set(row, Field::MineName, mineName);
  c.set(row, Field::LegalRepresentative, person(text));
  c.set(row, Field::FormFiller, person(text));

  // Approval and money.
  const int authority = int(licence.isEmpty() ? text.below(kAuthorities) : (licence.left(6).toInt() % 10000) / 100);
  // The authority and year come from the licence text, so the approval fields cannot contradict
  // it: 4302000710015 gives authority 2 and year 2007. A row without a licence draws its authority
  // and takes 2024.
  const int year = licence.isEmpty() ? 2024 : 2000 + licence.mid(6, 2).toInt();
  c.set(row, Field::Approver,
        authority == 0 ? QStringLiteral("省国土资源厅") : place(text) + QStringLiteral("市国土资源局"));
  c.set(row, Field::ApprovalNo, QStringLiteral("国土资采〔%1〕%2号").arg(year).arg(text.range(1, 400)));
  c.set(row, Field::Investment, round2(text.between(50, 5000)));
  c.set(row, Field::InvestmentUnit, text.chance(0.95) ? QStringLiteral("万元") : QStringLiteral("万美元"));
  c.set(row, Field::Capital, round2(text.between(10, 1000)));
  c.set(row, Field::CapitalUnit, QStringLiteral("万元"));
  QString bank = pickText(text, std::array{"中国工商银行", "中国农业银行", "中国建设银行", "中国银行", "农村信用社"});
  bank += county + QStringLiteral("支行 ") + digits(text, 19);
  c.set(row, Field::Bank, bank);
  c.set(row, Field::EconomicType,
        text.pick(std::array{110, 120, 130, 141, 142, 151, 159, 160, 171, 172, 173, 174, 190, 200, 300}));
  // 自筹 is listed twice to give it half of the draws.
  c.set(row, Field::FundSource, pickText(text, std::array{"自筹", "自筹", "银行贷款", "自筹及贷款"}));

  // Mining data.
  const bool underground = mineral.code < 6000 && text.chance(0.7);
  c.set(row, Field::DesignYears, text.range(3, 30));
  c.set(row, Field::DesignScale, std::round(text.between(1, 80) * 10) / 10);
  c.set(row, Field::GeologyReport,
        QStringLiteral("《%1%2资源储量核实报告》已评审备案").arg(mineName, QString::fromUtf8(mineral.name)));
  // The closing percent sign has no digit after it, so arg() leaves it as it is.
  c.set(row, Field::OreGrade, QStringLiteral("平均品位%1%").arg(round2(text.between(1, 60))));
  c.set(row, Field::ByProducts, text.chance(0.9) ? QStringLiteral("无") : QStringLiteral("伴生矿产综合回收"));
  // Minerals coded 6000 and above are not drawn as underground, so they come out 95% open pit and
  // 5% mixed.
  c.set(row, Field::MiningMode,
        underground         ? QStringLiteral("地下开采")
        : text.chance(0.95) ? QStringLiteral("露天开采")
                            : QStringLiteral("露天/地下开采"));
  c.set(row, Field::MiningMethod,
        underground ? pickText(text, std::array{"房柱法", "浅孔留矿法", "长壁式", "分段空场法"})
                    : pickText(text, std::array{"台阶式开采", "分层开采", "自上而下分台阶开采"}));
  c.set(row, Field::DressingMethod, pickText(text, std::array{"破碎筛分", "重选", "浮选", "无"}));
  c.set(row, Field::RecoveryRate, std::round(text.between(75, 95) * 10) / 10);
  c.set(row, Field::DilutionRate, std::round(text.between(3, 15) * 10) / 10);
  c.set(row, Field::DressingRecovery, std::round(text.between(60, 92) * 10) / 10);
  c.set(row, Field::FinalProduct, QString::fromUtf8(mineral.product));
  c.set(row, Field::ExplorationAcquisition,
        text.chance(0.5) ? QStringLiteral("申请在先") : QStringLiteral("招标拍卖挂牌"));
  c.set(row, Field::PriceDisposalText, text.chance(0.7) ? QStringLiteral("一次性缴纳") : QStringLiteral("分期缴纳"));
  c.set(row, Field::RightAcquisition, pickText(text, std::array{"探矿权转采矿权", "竞争出让", "协议出让", "无偿"}));
  c.set(row, Field::PriceDisposal, pickText(text, std::array{"一次性缴纳", "分期缴纳", "折股", "转增国家资本"}));
  if (text.chance(0.2)) c.set(row, Field::ExplorationLicence, QStringLiteral("T43") + digits(text, 15));
  c.set(row, Field::PriceDue, round2(text.between(0, 500)));
  // One figure feeds the total and the proven reserve, and the usable reserve is 50 to 90% of it,
  // so the three stay consistent.
  const double reserve = std::round(text.between(10, 5000) * 10) / 10;
  c.set(row, Field::TotalReserve, reserve);
  c.set(row, Field::MainMineral, mineral.code);
  if (text.chance(0.15)) c.set(row, Field::OtherMinerals, QString::fromUtf8(pickMineral(text).name));
  c.set(row, Field::ProvenReserve, QStringLiteral("%1万吨").arg(reserve));
  c.set(row, Field::UsableReserve,
        QStringLiteral("%1万吨").arg(std::round(reserve * text.between(0.5, 0.9) * 10) / 10));

  // Area.
  c.set(row, Field::AreaCoord, a.coord);
  c.set(row, Field::West, a.west);
  c.set(row, Field::East, a.east);
  c.set(row, Field::South, a.south);
  c.set(row, Field::North, a.north);
  c.set(row, Field::DepthTop, a.upperElevation);
  c.set(row, Field::DepthBottom, a.lowerElevation);
  c.set(row, Field::AreaKm2, a.areaKm2);
  // Rounds the area up to the next half km²: 0.12 km² is charged as 0.5 and 1.2 km² as 1.5.
  c.set(row, Field::UseFee, std::ceil(a.areaKm2 * 2) / 2);  // thousand yuan a year at 1 000 yuan per km²
  // A right issued by the province still lies in some prefecture, so one is drawn for it; the
  // district code then adds 2 to 30, as in 430207.
  const int prefecture = authority == 0 ? authorityCode(1 + text.below(kAuthorities - 1)) : authorityCode(authority);
  c.set(row, Field::District, prefecture + text.range(2, 30));

  // Review and dates: a registered right was signed in its licence's year; a pending one was
  // accepted lately and has no review yet.
  if (registered) {
    // Offsets from 1 January by less than the year's length, leap years included, so the date
    // stays in the licence's year.
    const QDate issued = QDate(year, 1, 1).addDays(dates.below(QDate(year, 1, 1).daysInYear()));
    // Repeated entries act as weights: 5 and 10 years each come up in a quarter of the draws.
    const int years = dates.pick(std::array{3, 5, 5, 10, 10, 15, 20, 30});
    const int months = dates.chance(0.1) ? dates.range(1, 11) : 0;
    c.set(row, Field::AcceptanceDate, issued.addDays(-dates.range(15, 120)));
    c.set(row, Field::IssueDate, issued);
    // Years and months joined by a point, not a decimal: 10.11 is ten years and eleven months.
    c.set(row, Field::Term, QStringLiteral("%1.%2").arg(years).arg(months));
    c.set(row, Field::ValidFrom, issued);
    // The last day is included, hence the day taken off: five years from 2007-03-10 end on
    // 2012-03-09.
    c.set(row, Field::ValidTo, issued.addYears(years).addMonths(months).addDays(-1));
    c.set(row, Field::Signer, person(text));
    c.set(row, Field::Checker, person(text));
    c.set(row, Field::Auditor, person(text));
    c.set(row, Field::Examiner, person(text));
    c.set(row, Field::ExaminerOpinion,
          text.chance(0.8) ? QStringLiteral("同意") : QStringLiteral("经审查，符合发证条件，同意登记。"));
    if (type == 1020)
      c.set(row, Field::ChangeKind, pickText(text, std::array{"名称变更", "范围变更", "矿种变更", "方式变更"}));
    if (type == 1030) c.set(row, Field::ChangeKind, QStringLiteral("延续"));
    if (type == 1040) c.set(row, Field::Remark, QStringLiteral("换证"));
  } else {
    // Falls in the 540 days from the start of 2024, so 2025-06-23 is the latest date. The fields
    // set in the other branch stay empty.
    c.set(row, Field::AcceptanceDate, QDate(2024, 1, 1).addDays(dates.below(540)));
  }
  return row;
}

// Inserts serials firstSerial .. firstSerial + count - 1 in a single transaction. Serials must
// stay within 1 .. kMaxRows for the licence numbers to be unique, and this is left to the caller.
// A count of 0 commits without inserting.
db::DbResult RegisterGenerator::append(db::Connection& connection, int count, int firstSerial) const {
  if (columns().isEmpty()) return db::DbResult::failure(QStringLiteral("no declared table %1").arg(kTable));
  const QString sql = insertSql();
  constexpr int kBatch = 2000;  // rows bound per executeMany: bounds the memory, not the transaction
  db::Transaction tx(connection);
  if (!tx.started()) return tx.startResult();
  std::vector<QVariantList> batch;
  batch.reserve(kBatch);
  for (int serial = firstSerial; serial < firstSerial + count; ++serial) {
    batch.push_back(row(serial));
    // The second condition sends the last, partly filled batch: 4500 rows go as 2000, 2000 and
    // 500.
    if (int(batch.size()) == kBatch || serial == firstSerial + count - 1) {
      // Leaves without reaching commit(), so the batches already sent are not committed by this
      // function.
      if (db::DbResult r = connection.executeMany(sql, batch); !r) return r;
      batch.clear();
    }
  }
  return tx.commit();
}

// Checks the count before touching the disk, copies the template to the path and fills the copy. A
// failure to open or fill it removes the file, so no half-filled register is left for a later run
// to pick up.
db::DbResult RegisterGenerator::writeFile(const QString& path, int count) const {
  if (count < 0 || count > kMaxRows)
    return db::DbResult::failure(QStringLiteral("row count %1 outside 0 .. %2").arg(count).arg(kMaxRows));
  if (db::DbResult r = copyTemplate(path); !r) return r;
  db::DbResult r;
  {
    // The inner block ends the connection's life before the file may be removed; some platforms
    // refuse to delete a file that is still open.
    db::Connection connection;
    r = connection.openFile(path);
    if (r) r = append(connection, count);
  }
  if (!r) QFile::remove(path);
  return r;
}

}  // namespace bench
