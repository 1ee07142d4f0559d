/*
 * Builds the look of the world view from two JSON files and answers style lookups by name.
 * loadRenderStyle starts from the defaults in the structs, then passes each section or named table
 * to a small reader function through readSection or readTable. Both read into a scratch value and
 * store it only if its ContentReader is still ok, so one bad field discards that whole section or
 * entry and nothing else. The const lookups on RenderStyle return a shared default for a missing
 * name.
 */
#include "platform/render/render_style.h"

#include "platform/base/log.h"
#include "platform/storage/content_json.h"

#include <mutex>
#include <set>

namespace platform {

namespace {

// The static set is shared by all callers and styles in the process, hence the lock. Prefixing the
// kind keeps "figure:boss" and "beam:boss" apart, so each gets its own warning.
void warnUnknownOnce(std::string_view what, std::string_view name) {
	static std::mutex mutex;
	static std::set<std::string, std::less<>> warned;
	const std::lock_guard lock(mutex);
	std::string key = std::string(what) + ":" + std::string(name);
	if (warned.insert(key).second) {
		logWarning("render style: no " + std::string(what) + " named \"" + std::string(name) +
				   "\"; drawn with the default");
	}
}

// Returns a reference into the table, or to one static default per type T. A found reference lasts
// only as long as the table and its entry do.
template <typename T>
const T& lookup(const std::map<std::string, T, std::less<>>& table, std::string_view what, std::string_view name) {
	static const T kDefault{};
	const auto it = table.find(name);
	if (it == table.end()) {
		warnUnknownOnce(what, name);
		return kDefault;
	}
	return it->second;
}

void readLighting(ContentReader& r, LightingStyle& s) {
	r.read("lightDirection", s.direction);
	r.read("ambient", s.ambient);
	r.read("diffuse", s.diffuse);
	r.read("background", s.background);
	r.read("shadow", s.shadow);
	r.read("fogStart", s.fogStart);
	r.read("fogEnd", s.fogEnd);
	// The length is checked before normalising, which would otherwise divide by almost zero. A
	// horizontal or rising direction also fails, which drops the whole lighting section. The
	// default (-0.45, -1, 0.35) has length 1.151 and becomes about (-0.39, -0.87, 0.30).
	if (glm::length(s.direction) < 1e-4f || s.direction.y >= 0.0f) {
		r.fail("lightDirection", "must point downward");
	} else {
		s.direction = glm::normalize(s.direction);
	}
}

void readGround(ContentReader& r, GroundDesc& g) {
	r.read("tileSize", g.tileSize);
	r.read("colourA", g.colourA);
	r.read("colourB", g.colourB);
	r.read("variation", g.variation);
	if (g.tileSize <= 0.0f) {
		r.fail("tileSize", "must be > 0");
	}
}

void readBar(ContentReader& r, BarStyle& b) {
	r.read("width", b.width);
	r.read("height", b.height);
	r.read("lift", b.lift);
	r.read("back", b.back);
	r.read("fill", b.fill);
	r.read("border", b.border);
}

void readWorldText(ContentReader& r, WorldTextStyle& t) {
	r.read("height", t.height);
	r.read("colour", t.colour);
	r.read("outline", t.outline);
	r.read("outlineFraction", t.outlineFraction);
}

void readFigure(ContentReader& r, FigureStyle& f) {
	r.read("body", f.body);
	// Must stay between the body and arms reads: arms take the body colour just read, and an own
	// "arms" colour can still replace it.
	f.arms = f.body;
	r.read("legs", f.legs);
	r.read("head", f.head);
	r.read("hat", f.hat);
	r.read("arms", f.arms);
	r.read("gun", f.gun);
	r.read("height", f.height);
	r.read("bodyRadius", f.bodyRadius);
	r.read("hasGun", f.hasGun);
	r.read("armsForward", f.armsForward);
	r.read("armsRaised", f.armsRaised);
	r.read("lean", f.lean);
	// No banner unless one is given (a see-through colour counts as none).
	Colour banner{0.0f, 0.0f, 0.0f, 0.0f};
	r.read("banner", banner);
	// Alpha decides whether the optional is set at all, so its presence alone tells that there is
	// a banner.
	if (banner.a > 0.0f) {
		f.banner = banner;
	}
	r.read("gunLength", f.gunLength);
	r.read("gunWidth", f.gunWidth);
	r.read("dualGuns", f.dualGuns);
	// Either size being wrong is reported under the key "height" and rejects the entire figure.
	if (f.height <= 0.0f || f.bodyRadius <= 0.0f) {
		r.fail("height", "and bodyRadius must be > 0");
	}
	if (f.gunWidth <= 0.0f) {
		r.fail("gunWidth", "must be > 0");
	}
}

void readProjectile(ContentReader& r, ProjectileStyle& p) {
	r.read("length", p.length);
	r.read("width", p.width);
	r.read("core", p.core);
	r.read("glow", p.glow);
	r.read("glowScale", p.glowScale);
}

void readBeam(ContentReader& r, BeamStyle& b) {
	r.read("width", b.width);
	r.read("core", b.core);
	r.read("glow", b.glow);
	r.read("glowScale", b.glowScale);
	r.read("jaggedPerMetre", b.jaggedPerMetre);
	r.read("jaggedAmplitude", b.jaggedAmplitude);
}

/// Reads one section object into `target`, keeping `target` untouched when any field is wrong.
template <typename T, typename ReadFn>
void readSection(const nlohmann::json& parent, const std::string& file, std::string_view key, T& target, ReadFn read) {
	const auto it = parent.find(key);
	if (it == parent.end()) {
		return;
	}
	// Starting from the current target lets a section give only some fields; the rest keep their
	// built-in values.
	T value = target;
	ContentReader reader(*it, file + " " + std::string(key));
	read(reader, value);
	if (reader.ok()) {
		target = value;
	}
}

/// Reads every entry of a named table ("figures": {"zombie": {...}}); bad entries are left out.
template <typename T, typename ReadFn>
void readTable(const nlohmann::json& parent, const std::string& file, std::string_view key,
			   std::map<std::string, T, std::less<>>& table, ReadFn read) {
	const auto it = parent.find(key);
	if (it == parent.end()) {
		return;
	}
	// Iterating a JSON array with items() would give its indices as names, so anything but an
	// object is refused here.
	if (!it->is_object()) {
		logError(file + ": key '" + std::string(key) + "' must be an object of named entries");
		return;
	}
	for (const auto& [name, entry] : it->items()) {
		// Each entry starts from the defaults of T, not from another entry. A refused "zombie"
		// stays out of the table, so figure("zombie") later warns and returns the default.
		T value{};
		ContentReader reader(entry, file + " " + std::string(key) + "." + name);
		read(reader, value);
		if (reader.ok()) {
			table[name] = value;
		}
	}
}

} // namespace

const FigureStyle& RenderStyle::figure(std::string_view name) const {
	return lookup(figures, "figure", name);
}
const ProjectileStyle& RenderStyle::projectile(std::string_view name) const {
	return lookup(projectiles, "projectile", name);
}
const BeamStyle& RenderStyle::beam(std::string_view name) const {
	return lookup(beams, "beam", name);
}

RenderStyle loadRenderStyle() {
	RenderStyle style;
	const std::string worldFile = "render/world.json";
	// The two files are handled independently: if one can't be loaded or isn't an object at the
	// top, its parts keep their defaults and the other is still read. The font paths are not read
	// from either.
	if (const auto world = loadContentJson(worldFile); world && world->is_object()) {
		readSection(*world, worldFile, "lighting", style.lighting, readLighting);
		readSection(*world, worldFile, "ground", style.ground, readGround);
		readSection(*world, worldFile, "healthBar", style.bar, readBar);
		readSection(*world, worldFile, "worldText", style.worldText, readWorldText);
		readTable(*world, worldFile, "projectiles", style.projectiles, readProjectile);
		readTable(*world, worldFile, "beams", style.beams, readBeam);
	}
	const std::string figuresFile = "render/figures.json";
	if (const auto figures = loadContentJson(figuresFile); figures && figures->is_object()) {
		readTable(*figures, figuresFile, "figures", style.figures, readFigure);
	}
	return style;
}

} // namespace platform
