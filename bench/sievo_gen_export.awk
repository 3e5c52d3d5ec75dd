# Writes a Micro Cookbook export of about `target` bytes (awk -v target=N):
# recipes of varied size with every record kind, CR LF line ends, and now
# and then a record longer than 100 characters.  Deterministic.
function rnd(n) {
  seed = (seed * 1103515245 + 12345) % 2147483648
  return int(seed / 65536) % n
}
function line(text) {
  printf "%s\r\n", text
  written += length(text) + 2
}
BEGIN {
  q = "\""
  split("cup|Cup|tsp|Tbl|tbs|lb|pound|8 oz can|16-oz|pt|qt|dash|drop|Pkg|Pack|can|Taste||slice|clove", units, "|")
  split("1|1 1/2|1/2|3/4|2|.5|1-1/4|12|some|2.25", amounts, "|")
  split("|chopped|finely diced|peeled, sliced|room temperature|packed", notes, "|")
  split("flour|brown sugar|unsalted butter|yellow onion|garlic|olive oil|tomatoes|chicken stock|basil leaves|lemon juice", names, "|")
  split("MAIN DISH|dessert|Soup|vegetarian dishes|bbq|Side dish|Breads", cats, "|")
  if (seed == "") seed = 42
  line("REM," q "Generated export for the sievo benchmark" q)
  for (r = 1; written < target; ++r) {
    line("REC," q "Recipe number " r " of the benchmark" q "," q "Test kitchen" q "," q (1 + rnd(12)) q)
    for (c = rnd(4); c > 0; --c) line("CLA," q cats[1 + rnd(7)] q)
    for (i = 3 + rnd(12); i > 0; --i) {
      line("ING," q amounts[1 + rnd(10)] q "," q units[1 + rnd(20)] q "," q notes[1 + rnd(6)] q "," q names[1 + rnd(10)] q)
    }
    for (d = 1 + rnd(8); d > 0; --d) {
      text = "Step " d ": stir the mixture well and let it rest for a few minutes before going on."
      if (rnd(10) == 0) text = text " It keeps going well past the hundredth column of the record, which is cut off."
      line("DIR," q text q)
    }
    if (rnd(5) == 0) line("REM," q "end of recipe " r q)
  }
}
