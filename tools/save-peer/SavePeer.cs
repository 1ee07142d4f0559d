// A second writer and reader of the save file, built on Mono's BinaryFormatter, so that the game's own
// codec is checked against an independent implementation of the format. Used by the interop test only.
//
//   SavePeer make TEXT OUT   builds a record from the text form and serialises it to OUT
//   SavePeer dump IN         deserialises IN and prints the text form to stdout
//   SavePeer bench TEXT N    times N writes, reads and round trips of the record, to memory and to
//                            a file beside TEXT, and prints microseconds per operation (tools/bench-save)
//
// The text form has one "name=value" line per member; lists give their size (or "null") followed by one
// line per element, "name.i=field field ...". Floating-point values are their bit patterns in hex, dates
// are "ticks:kind", boss names are UTF-8 in hex ("-" for none). Compiled with -define:OLD_BUILD it is the
// older build whose record lacks the last two members.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[assembly: AssemblyVersion("1.0.0.0")]

public enum PassiveAbilityTypes { AttackSpeed, CriticalHit, Damage, Gold }

[Serializable]
public class KilledBosses {
	public string name;
	public int count;
	public bool rewarded;
	public int rewardedStage;
}

[Serializable]
public class SaveData {
	[Serializable]
	public class HeroData {
		public enum HeroType { AUTOMATIC, SHOTGUN, MEDIC, SNIPER, COOK, MINER, RPG, SMG, PISTOL }
		public HeroType heroType;
		public int currentLevel;
		public int pickedUpCount;
		public int diedCount;
		public bool isOpened;
	}

	[Serializable]
	public struct ZombieData {
		public enum ZombieType { NORMAL, COP, FLAG, BARBELL, CLOWN, BOSS, DAILYBOSS }
		public ZombieType zombieType;
		public int killedByCapsule;
		public int totalTimesKilled;
	}

	[Serializable]
	public struct AchievementsCompleted {
		public int typeID;
		public int localID;
	}

	[Serializable]
	public struct BoostersData {
		public enum BoosterType { NewSurvivor, IncSpeed, KillAll }
		public BoosterType type;
		public int count;
	}

	[Serializable]
	public class PassiveAbilityData {
		public PassiveAbilityTypes abilityType;
		public int abilityLevel;
	}

	public int survivorMaxLevel;
	public double money;
	public double experience;
	public float totalDamage;
	public int totalDaysInRow;
	public int moneyBoxPicked;
	public long bestScore;
	public int arenaRating;
	public int gamesPlayed;
	public int gems;
	public DateTime firstEnterDate;
	public List<HeroData> heroData;
	public List<ZombieData> zombieData;
	public List<AchievementsCompleted> achievementsCompleted;
	public List<BoostersData> boosters;
#if !OLD_BUILD
	public List<KilledBosses> killedBosses;
	public List<PassiveAbilityData> passiveAbilities;
#endif
}

public static class SavePeer {
	static readonly CultureInfo Inv = CultureInfo.InvariantCulture;

	static string DoubleBits(double d) { return BitConverter.DoubleToInt64Bits(d).ToString("X16"); }
	static string FloatBits(float f) { return BitConverter.ToUInt32(BitConverter.GetBytes(f), 0).ToString("X8"); }
	static double ParseDouble(string s) { return BitConverter.Int64BitsToDouble(long.Parse(s, NumberStyles.HexNumber, Inv)); }
	static float ParseFloat(string s) {
		return BitConverter.ToSingle(BitConverter.GetBytes(uint.Parse(s, NumberStyles.HexNumber, Inv)), 0);
	}
	static int I(string s) { return int.Parse(s, Inv); }

	static string Hex(string s) {
		if (s == null) {
			return "-";
		}
		var sb = new StringBuilder();
		foreach (byte b in Encoding.UTF8.GetBytes(s)) {
			sb.Append(b.ToString("X2"));
		}
		return sb.ToString();
	}

	static string Unhex(string s) {
		if (s == "-") {
			return null;
		}
		var bytes = new byte[s.Length / 2];
		for (int i = 0; i < bytes.Length; i++) {
			bytes[i] = byte.Parse(s.Substring(2 * i, 2), NumberStyles.HexNumber, Inv);
		}
		return Encoding.UTF8.GetString(bytes);
	}

	static void List<T>(StringBuilder o, string name, List<T> list, Func<T, string> row) {
		if (list == null) {
			o.Append(name).Append("=null\n");
			return;
		}
		o.Append(name).Append('=').Append(list.Count.ToString(Inv)).Append('\n');
		for (int i = 0; i < list.Count; i++) {
			o.Append(name).Append('.').Append(i.ToString(Inv)).Append('=').Append(row(list[i])).Append('\n');
		}
	}

	static string Dump(SaveData d) {
		var o = new StringBuilder();
		o.Append("survivorMaxLevel=").Append(d.survivorMaxLevel.ToString(Inv)).Append('\n');
		o.Append("money=").Append(DoubleBits(d.money)).Append('\n');
		o.Append("experience=").Append(DoubleBits(d.experience)).Append('\n');
		o.Append("totalDamage=").Append(FloatBits(d.totalDamage)).Append('\n');
		o.Append("totalDaysInRow=").Append(d.totalDaysInRow.ToString(Inv)).Append('\n');
		o.Append("moneyBoxPicked=").Append(d.moneyBoxPicked.ToString(Inv)).Append('\n');
		o.Append("bestScore=").Append(d.bestScore.ToString(Inv)).Append('\n');
		o.Append("arenaRating=").Append(d.arenaRating.ToString(Inv)).Append('\n');
		o.Append("gamesPlayed=").Append(d.gamesPlayed.ToString(Inv)).Append('\n');
		o.Append("gems=").Append(d.gems.ToString(Inv)).Append('\n');
		o.Append("firstEnterDate=").Append(d.firstEnterDate.Ticks.ToString(Inv)).Append(':')
			.Append(((int)d.firstEnterDate.Kind).ToString(Inv)).Append('\n');
		List(o, "heroData", d.heroData, h => string.Format(Inv, "{0} {1} {2} {3} {4}", (int)h.heroType, h.currentLevel,
			h.pickedUpCount, h.diedCount, h.isOpened ? 1 : 0));
		List(o, "zombieData", d.zombieData,
			z => string.Format(Inv, "{0} {1} {2}", (int)z.zombieType, z.killedByCapsule, z.totalTimesKilled));
		List(o, "achievementsCompleted", d.achievementsCompleted, a => string.Format(Inv, "{0} {1}", a.typeID, a.localID));
		List(o, "boosters", d.boosters, b => string.Format(Inv, "{0} {1}", (int)b.type, b.count));
#if !OLD_BUILD
		List(o, "killedBosses", d.killedBosses,
			k => string.Format(Inv, "{0} {1} {2} {3}", Hex(k.name), k.count, k.rewarded ? 1 : 0, k.rewardedStage));
		List(o, "passiveAbilities", d.passiveAbilities,
			p => string.Format(Inv, "{0} {1}", (int)p.abilityType, p.abilityLevel));
#endif
		return o.ToString();
	}

	static List<T> Rows<T>(Dictionary<string, string> v, string name, Func<string[], T> make) {
		string count;
		if (!v.TryGetValue(name, out count) || count == "null") {
			return null;
		}
		var list = new List<T>();
		for (int i = 0; i < I(count); i++) {
			list.Add(make(v[name + "." + i.ToString(Inv)].Split(' ')));
		}
		return list;
	}

	static SaveData Make(string text) {
		var v = new Dictionary<string, string>();
		foreach (var line in text.Split('\n')) {
			int eq = line.IndexOf('=');
			if (eq > 0) {
				v[line.Substring(0, eq)] = line.Substring(eq + 1);
			}
		}
		var d = new SaveData();
		d.survivorMaxLevel = I(v["survivorMaxLevel"]);
		d.money = ParseDouble(v["money"]);
		d.experience = ParseDouble(v["experience"]);
		d.totalDamage = ParseFloat(v["totalDamage"]);
		d.totalDaysInRow = I(v["totalDaysInRow"]);
		d.moneyBoxPicked = I(v["moneyBoxPicked"]);
		d.bestScore = long.Parse(v["bestScore"], Inv);
		d.arenaRating = I(v["arenaRating"]);
		d.gamesPlayed = I(v["gamesPlayed"]);
		d.gems = I(v["gems"]);
		var date = v["firstEnterDate"].Split(':');
		d.firstEnterDate = new DateTime(long.Parse(date[0], Inv), (DateTimeKind)I(date[1]));
		d.heroData = Rows(v, "heroData", f => new SaveData.HeroData {
			heroType = (SaveData.HeroData.HeroType)I(f[0]), currentLevel = I(f[1]), pickedUpCount = I(f[2]),
			diedCount = I(f[3]), isOpened = f[4] == "1" });
		d.zombieData = Rows(v, "zombieData", f => new SaveData.ZombieData {
			zombieType = (SaveData.ZombieData.ZombieType)I(f[0]), killedByCapsule = I(f[1]), totalTimesKilled = I(f[2]) });
		d.achievementsCompleted = Rows(v, "achievementsCompleted",
			f => new SaveData.AchievementsCompleted { typeID = I(f[0]), localID = I(f[1]) });
		d.boosters = Rows(v, "boosters",
			f => new SaveData.BoostersData { type = (SaveData.BoostersData.BoosterType)I(f[0]), count = I(f[1]) });
#if !OLD_BUILD
		d.killedBosses = Rows(v, "killedBosses", f => new KilledBosses {
			name = Unhex(f[0]), count = I(f[1]), rewarded = f[2] == "1", rewardedStage = I(f[3]) });
		d.passiveAbilities = Rows(v, "passiveAbilities",
			f => new SaveData.PassiveAbilityData { abilityType = (PassiveAbilityTypes)I(f[0]), abilityLevel = I(f[1]) });
#endif
		return d;
	}

	// Microseconds per call of `step`, after a warm-up of a tenth as many calls.
	static double Time(int n, Action step) {
		for (int i = 0; i < Math.Max(1, n / 10); i++) {
			step();
		}
		var watch = Stopwatch.StartNew();
		for (int i = 0; i < n; i++) {
			step();
		}
		return watch.Elapsed.TotalMilliseconds * 1000.0 / n;
	}

	static int Bench(string textFile, int n) {
		var data = Make(File.ReadAllText(textFile));
		var formatter = new BinaryFormatter();
		var encoded = new MemoryStream();
		formatter.Serialize(encoded, data);
		byte[] bytes = encoded.ToArray();
		string file = textFile + ".peer-bench.dat";
		var results = new List<KeyValuePair<string, double>>();
		results.Add(new KeyValuePair<string, double>("write_buffer", Time(n, () => {
			var m = new MemoryStream();
			formatter.Serialize(m, data);
		})));
		results.Add(new KeyValuePair<string, double>("read_buffer", Time(n, () => {
			formatter.Deserialize(new MemoryStream(bytes));
		})));
		results.Add(new KeyValuePair<string, double>("round_trip_buffer", Time(n, () => {
			var m = new MemoryStream();
			formatter.Serialize(m, data);
			m.Position = 0;
			formatter.Deserialize(m);
		})));
		results.Add(new KeyValuePair<string, double>("write_file", Time(n, () => {
			using (var s = new FileStream(file, FileMode.Create)) {
				formatter.Serialize(s, data);
			}
		})));
		results.Add(new KeyValuePair<string, double>("read_file", Time(n, () => {
			using (var s = new FileStream(file, FileMode.Open)) {
				formatter.Deserialize(s);
			}
		})));
		results.Add(new KeyValuePair<string, double>("round_trip_file", Time(n, () => {
			using (var s = new FileStream(file, FileMode.Create)) {
				formatter.Serialize(s, data);
			}
			using (var s = new FileStream(file, FileMode.Open)) {
				formatter.Deserialize(s);
			}
		})));
		File.Delete(file);
		Console.Out.WriteLine("bytes=" + bytes.Length.ToString(Inv));
		foreach (var r in results) {
			Console.Out.WriteLine(r.Key + "=" + r.Value.ToString("F3", Inv));
		}
		return 0;
	}

	public static int Main(string[] args) {
		try {
			if (args.Length == 3 && args[0] == "bench") {
				return Bench(args[1], I(args[2]));
			}
			if (args.Length == 3 && args[0] == "make") {
				var data = Make(File.ReadAllText(args[1]));
				using (var stream = new FileStream(args[2], FileMode.Create)) {
					new BinaryFormatter().Serialize(stream, data);
				}
				return 0;
			}
			if (args.Length == 2 && args[0] == "dump") {
				using (var stream = new FileStream(args[1], FileMode.Open)) {
					var data = (SaveData)new BinaryFormatter().Deserialize(stream);
					Console.Out.Write(Dump(data));
				}
				return 0;
			}
			Console.Error.WriteLine("usage: SavePeer make TEXT OUT | SavePeer dump IN | SavePeer bench TEXT N");
			return 2;
		} catch (Exception e) {
			Console.Error.WriteLine(e.ToString());
			return 1;
		}
	}
}
