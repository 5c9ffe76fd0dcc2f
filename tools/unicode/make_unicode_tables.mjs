// Builds the framework's packed Unicode 4.0 tables (lib/zuvo/core/UnicodeTables.cpp)
// from the Unicode Character Database 4.0.0 as published in the npm package
// @unicode/unicode-4.0.0 (General_Category, Simple_Case_Mapping, Names).
//
// Usage:
//   mkdir -p /tmp/uni && cd /tmp/uni && npm install @unicode/unicode-4.0.0
//   node tools/unicode/make_unicode_tables.mjs /tmp/uni/node_modules/@unicode/unicode-4.0.0 \
//       > lib/zuvo/core/UnicodeTables.cpp
//
// The package folder may also be given through UNICODE_DATA_DIR. A summary of
// the table sizes goes to stderr; the script fails when the sizes are not
// those the framework is built for (see `expected` below).

import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const dataDir = process.argv[2] || process.env.UNICODE_DATA_DIR;
if (!dataDir) {
    console.error('usage: node make_unicode_tables.mjs <path of @unicode/unicode-4.0.0>');
    process.exit(2);
}

const packageName = JSON.parse(fs.readFileSync(path.join(dataDir, 'package.json'), 'utf8')).name;
if (packageName !== '@unicode/unicode-4.0.0') {
    console.error(`${dataDir} holds ${packageName}, not @unicode/unicode-4.0.0`);
    process.exit(2);
}

const load = async (rel) => (await import(pathToFileURL(path.join(dataDir, rel)).href)).default;

// General Category -> type byte (major class << 4 | minor class).
const categoryTypes = {
    Other_Letter: 0x10, Uppercase_Letter: 0x11, Lowercase_Letter: 0x12, Titlecase_Letter: 0x13, Modifier_Letter: 0x14,
    Nonspacing_Mark: 0x21, Spacing_Mark: 0x22, Enclosing_Mark: 0x23,
    Other_Number: 0x30, Letter_Number: 0x30, Decimal_Number: 0x31,
    Other_Punctuation: 0x40, Connector_Punctuation: 0x41, Dash_Punctuation: 0x42, Open_Punctuation: 0x43,
    Close_Punctuation: 0x44, Initial_Punctuation: 0x45, Final_Punctuation: 0x46,
    Other_Symbol: 0x50, Math_Symbol: 0x51, Currency_Symbol: 0x52, Modifier_Symbol: 0x53,
    Space_Separator: 0x61, Line_Separator: 0x62, Paragraph_Separator: 0x63,
    Control: 0x71, Format: 0x72, Surrogate: 0x73, Private_Use: 0x74,
};

// The tables end before plane 14.
const tableLimit = 0xE0000;

const expected = {
    charCount: 195102,
    typeIndexBytes: 186, typePageBytes: 3148, typePageCount: 119,
    mappingIndexBytes: 20, mappingPageBytes: 3935, mappingPageCount: 18,
};

const type = new Uint8Array(tableLimit);
for (const [name, value] of Object.entries(categoryTypes)) {
    const points = await load(`General_Category/${name}/code-points.mjs`);
    for (const cp of points) {
        if (cp < tableLimit) type[cp] = value;
    }
}

// Code points that UnicodeData.txt lists only as a First/Last range share one
// range name; their type stays at the two endpoints only.
const names = await load('Names/index.mjs');
const ranges = new Map();
for (const [cp, name] of names) {
    if (name === '<control>') continue;
    const r = ranges.get(name);
    if (r) r[1] = Math.max(r[1], cp), r[2]++;
    else ranges.set(name, [cp, cp, 1]);
}
for (const [name, [first, last, n]] of ranges) {
    if (n < 2) continue;
    if (n !== last - first + 1) throw new Error(`range ${name} is not contiguous`);
    for (let cp = first + 1; cp < last && cp < tableLimit; ++cp) type[cp] = 0;
}

let charCount = 0;
for (let cp = tableLimit - 1; cp >= 0; --cp) {
    if (type[cp]) { charCount = cp + 1; break; }
}

const mappingDeltas = async (kind) => {
    const map = await load(`Simple_Case_Mapping/${kind}/code-points.mjs`);
    const deltas = new Int32Array(charCount);
    for (const [from, to] of map) {
        if (from >= charCount) continue;
        const d = to - from;
        if (d < -16384 || d > 16383) throw new Error(`delta of U+${from.toString(16)} does not fit 15 bits`);
        deltas[from] = d;
    }
    return deltas;
};
const upper = await mappingDeltas('Uppercase');
const lower = await mappingDeltas('Lowercase');
const title = await mappingDeltas('Titlecase');

// Cuts values into blocks of blockSize (the last one padded with 0) and gives
// each distinct block one page, numbered in order of first occurrence.
const paginate = (sources, blockSize) => {
    const pages = [];
    const pageOf = new Map();
    const indexes = sources.map((values) => {
        const index = [];
        for (let start = 0; start < values.length; start += blockSize) {
            const block = new Array(blockSize).fill(0);
            const used = Math.min(blockSize, values.length - start);
            for (let i = 0; i < used; ++i) block[i] = values[start + i];
            const key = block.join(',');
            let page = pageOf.get(key);
            if (used < blockSize) {
                // Only the entries below the count are ever read: a partial
                // block takes the first page that agrees with it there.
                const found = pages.findIndex((p) => p.slice(0, used).every((v, i) => v === block[i]));
                if (found >= 0) page = found;
            }
            if (page === undefined) {
                page = pages.length;
                pageOf.set(key, page);
                pages.push(block);
            }
            index.push(page);
        }
        return index;
    });
    return { pages, indexes };
};

// Run-length packing: a run is a header and one value, most significant byte
// first. A single value whose first byte is below 0x80 needs no header;
// 0xC0 | (n - 1) covers runs of 1 to 64, 0x80 | hi, lo with n - 65 = hi << 8 | lo
// runs of 65 to 16448.
const pack = (values, valueBytes) => {
    const out = [];
    const mask = valueBytes === 1 ? 0xFF : 0xFFFF;
    for (let i = 0; i < values.length;) {
        const v = values[i] & mask;
        let run = 1;
        while (i + run < values.length && (values[i + run] & mask) === v) ++run;
        i += run;
        const bytes = [];
        for (let b = valueBytes - 1; b >= 0; --b) bytes.push((v >> (8 * b)) & 0xFF);
        while (run > 0) {
            const n = Math.min(run, 16448);
            if (n >= 65) out.push(0x80 | ((n - 65) >> 8), (n - 65) & 0xFF);
            else if (n > 1 || bytes[0] >= 0x80) out.push(0xC0 | (n - 1));
            out.push(...bytes);
            run -= n;
        }
    }
    return out;
};

const typeTables = paginate([Array.from(type.subarray(0, charCount))], 128);
const mappingTables = paginate([upper, lower, title].map((d) => Array.from(d)), 512);

// Mapping deltas are stored as 15-bit two's complement.
const mappingValues = mappingTables.pages.flat().map((d) => d & 0x7FFF);

const packed = {
    typeIndex: pack(typeTables.indexes[0], 1),
    typePages: pack(typeTables.pages.flat(), 1),
    upperIndex: pack(mappingTables.indexes[0], 1),
    lowerIndex: pack(mappingTables.indexes[1], 1),
    titleIndex: pack(mappingTables.indexes[2], 1),
    mappingPages: pack(mappingValues, 2),
};

const actual = {
    charCount,
    typeIndexBytes: packed.typeIndex.length, typePageBytes: packed.typePages.length,
    typePageCount: typeTables.pages.length,
    mappingIndexBytes: Math.max(packed.upperIndex.length, packed.lowerIndex.length, packed.titleIndex.length),
    mappingPageBytes: packed.mappingPages.length, mappingPageCount: mappingTables.pages.length,
};
console.error(JSON.stringify({ ...actual,
    upperIndexBytes: packed.upperIndex.length, lowerIndexBytes: packed.lowerIndex.length,
    titleIndexBytes: packed.titleIndex.length }));
for (const key of Object.keys(expected)) {
    if (expected[key] !== actual[key]) {
        console.error(`unexpected ${key}: ${actual[key]} instead of ${expected[key]}`);
        process.exit(1);
    }
}
for (const p of [packed.upperIndex, packed.lowerIndex, packed.titleIndex]) {
    if (p.length !== expected.mappingIndexBytes) {
        console.error(`unexpected mapping index size ${p.length}`);
        process.exit(1);
    }
}

const hex = (b) => '0x' + b.toString(16).toUpperCase().padStart(2, '0');
const array = (name, bytes) => {
    const lines = [];
    for (let i = 0; i < bytes.length; i += 16) lines.push('    ' + bytes.slice(i, i + 16).map(hex).join(', ') + ',');
    return `extern ZUVO_API unsigned char const ${name}[] = {\n${lines.join('\n')}\n};\n`;
};

const out = [];
out.push('// Generated by tools/unicode/make_unicode_tables.mjs from the Unicode Character');
out.push('// Database 4.0.0. Do not edit.');
out.push('#include "zuvo/core/Unicode.h"');
out.push('');
out.push('namespace miniuni {');
out.push('');
out.push(`extern ZUVO_API int const g_nCharCount = ${charCount};`);
out.push('');
const emit = (name, sizeName, bytes) => {
    out.push(array(name, bytes) + `extern ZUVO_API int const ${sizeName} = ${bytes.length};\n`);
};
emit('g_aTypeIndexRLEData', 'g_nTypeIndexRLEDataSize', packed.typeIndex);
emit('g_aTypePageRLEData', 'g_nTypePageRLEDataSize', packed.typePages);
out.push(`extern ZUVO_API int const g_nTypePageCount = ${typeTables.pages.length};\n`);
emit('g_aLowerIndexRLEData', 'g_nLowerIndexRLEDataSize', packed.lowerIndex);
emit('g_aUpperIndexRLEData', 'g_nUpperIndexRLEDataSize', packed.upperIndex);
emit('g_aTitleIndexRLEData', 'g_nTitleIndexRLEDataSize', packed.titleIndex);
emit('g_aMappingPageRLEData', 'g_nMappingPageRLEDataSize', packed.mappingPages);
out.push(`extern ZUVO_API int const g_nMappingPageCount = ${mappingTables.pages.length};`);
out.push('');
out.push('} // namespace miniuni');
process.stdout.write(out.join('\n') + '\n');
