// Writes the icons that may become puzzle pictures as one tab-separated line each:
//   set  name  category  viewBox  body
// Only filled silhouettes of things a player recognises are kept; the C++ generator does the rest.
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);

// Per set: picture-like categories (null keeps every icon) and name fragments that mark a variant
// drawn as an outline, a badge or a user-interface sign rather than a thing.
const SETS = [
  {
    set: 'mdi',
    categories: ['Animal', 'Food / Drink', 'Nature', 'Transportation + Road', 'Transportation + Flying',
      'Transportation + Water', 'Transportation + Other', 'Sport', 'Holiday', 'Clothing', 'Agriculture',
      'Gaming / RPG', 'Music', 'Places', 'Science', 'Hardware / Tools', 'Weather', 'Emoji', 'Shape',
      'Medical / Hospital', 'People / Family', 'Home Automation'],
    skip: /outline|-off\b|-plus|-minus|-check|-remove|-alert|-lock|-edit|-cog|-search|-sync|-clock|arrow|-cancel|-settings|-question|-box|-circle|-multiple|-open|-remote|-network|-wireless|-marker|-account|-heart|-percent|-refresh|-sync|-up\b|-down\b|-left\b|-right\b|^alpha|^numeric|^format|^file|^folder/,
  },
  {
    set: 'fa6-solid',
    categories: ['Animals', 'Food', 'Fruits & Vegetables', 'Vehicles', 'Objects', 'Buildings', 'Camping',
      'Clothing', 'Halloween', 'Holiday', 'Music', 'Sports', 'Weather', 'Maritime', 'Science Fiction',
      'Tabletop Gaming', 'Chess', 'Household', 'Travel', 'Beverage', 'Spring', 'Summer', 'Autumn', 'Winter',
      'Childhood', 'Construction', 'Energy', 'Science', 'Shapes'],
    skip: /-slash|-circle|-square|arrow|-plus|-minus|-check|-xmark|-exclamation|-question|-pen\b|-lock/,
  },
  {
    set: 'game-icons',
    categories: null,
    skip: /^abstract-|^rank-|^dice-six-faces|^perspective-dice|^upgrade|^downgrade|-arrow|^arrow|^cycle|^clockwise|^anticlockwise|^card-|^inverted-dice|^id-card|^skills|^stairs-goal|^empty-|^plain-|^circle|^hexagonal-nut|^checkbox|^cancel|^contract|^expand|^moebius|^ouroboros|-blueprint/,
  },
];

const out = [];
for (const { set, categories, skip } of SETS) {
  const dir = `@iconify-json/${set}`;
  const icons = require(`${dir}/icons.json`);
  const allowed = categories
    ? new Set(categories.flatMap((c) => require(`${dir}/metadata.json`).categories[c] ?? []))
    : null;
  const categoryOf = new Map();
  if (categories) {
    const meta = require(`${dir}/metadata.json`).categories;
    for (const c of categories) for (const n of meta[c] ?? []) if (!categoryOf.has(n)) categoryOf.set(n, c);
  }
  for (const name of Object.keys(icons.icons).sort()) {
    const icon = icons.icons[name];
    if (icon.hidden || skip.test(name) || (allowed && !allowed.has(name))) continue;
    const w = icon.width ?? icons.width ?? 16;
    const h = icon.height ?? icons.height ?? 16;
    const box = `${icon.left ?? 0} ${icon.top ?? 0} ${w} ${h}`;
    const body = icon.body.replace(/currentColor/g, '#000').replace(/[\t\r\n]+/g, ' ');
    out.push([set, name, categoryOf.get(name) ?? '', box, body].join('\t'));
  }
}

const target = process.argv[2];
if (!target) {
  console.error('extract_icons.mjs: usage: node extract_icons.mjs OUTPUT.tsv');
  process.exit(1);
}
writeFileSync(target, out.join('\n') + '\n');
console.log(`extract_icons.mjs: ${out.length} icons -> ${target}`);
