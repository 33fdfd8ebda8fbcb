// SPDX-License-Identifier: GPL-3.0-or-later
// Every JSON text the module writes has the shape the page's types say
// (web/src/types.ts), field for field: the bridge, built for node over the
// page's module, is asked for each of them in French and in English, before
// any run, after a run, a live run and loaded data, and for a link with
// every parameter, the process view's answers and a class's; each answer is validated against the JSON schema of its
// interface (ts-json-schema-generator, no field beyond those declared), and
// every field an interface declares must be written in at least one answer.
// A field added on one side only fails here.
//
//   node --test web/tests/schema.test.mjs   (after scripts/web.sh build)

import assert from "node:assert/strict";
import { join } from "node:path";
import { test } from "node:test";

import Ajv from "ajv";
import { createGenerator } from "ts-json-schema-generator";

import { LoadBridge, web } from "./node_bridge.mjs";

// What the module wrote, by the interface it must match: [type, where, value].
async function Answers(bridge) {
    const answers = [];
    const add = (type, where, value) => answers.push([type, where, value]);
    // A run to its end, every step's Shown kept.
    const run = (where) => {
        for (let steps = 0; ; ++steps) {
            assert.ok(steps < 1_000_000, `${where}: the run does not end`);
            const { next, shown } = bridge.advance();
            add("Shown", where, shown);
            if (next === 2) return;
        }
    };
    const texts = (language) => {
        add("FormTable", `FormJson (${language})`, bridge.formTable());
        add("PageTexts", `PageTextsJson (${language})`, bridge.pageTexts());
        add("HelpTexts", `HelpJson (${language})`, bridge.help());
        for (const l of bridge.languages()) add("Language", `LanguagesJson (${language})`, l);
        add("UrnData", `UrnJson (${language})`, bridge.urn());
        add("FitTableData", `FitTableJson (${language})`, bridge.fitTable(true));
        add("ProcessAnswer", `ProcessViewJson (${language})`, bridge.process("2", "0,3"));
        add("ProcessAnswer", `a refused p (${language})`, bridge.process("1", "1,5"));
        // The time line opened, and zoomed out until it is dense.
        const first = bridge.lineInitial();
        add("LinePicture", `LinePictureJson (${language})`, bridge.linePicture(first, 800, 0.3));
        add("LinePicture", `LinePictureJson, dense (${language})`,
            bridge.linePicture(bridge.lineZoom(first, 0, 1e-6), 100, 0.3));
    };
    const inputs = { points: "1000", lambda: "49", seed: "123456789", traceAuto: true, speed: 0 };

    texts("fr, before any run");
    bridge.setInputs(inputs);
    assert.ok(bridge.depart());
    run("a run's VmShown");
    texts("fr, after a run");
    // A class half drawn and whole, with either interval, and a pupil's run.
    assert.equal(bridge.classStart("abc", "30", 4, 20), "");
    bridge.classStep(1);
    add("ClassData", "ClassViewJson (a pupil drawn)", bridge.classView(false));
    while (bridge.classStep(1e6) < 30);
    add("ClassData", "ClassViewJson", bridge.classView(false));
    add("ClassData", "ClassViewJson (wald)", bridge.classView(true));
    bridge.setInputs({ ...inputs, points: "20", lambda: "4", seed: String(bridge.pupilSeed("abc", "7")) });
    assert.ok(bridge.depart());
    run("a pupil's run");
    add("PupilLines", "VmPupilLines", bridge.pupilLines("ABC", 7));
    add("PupilLines", "VmPupilLines (another pupil)", bridge.pupilLines("ABC", 8));
    add("FitTableData", "FitTableJson (not plotted)", bridge.fitTable(false));
    bridge.setInputs({ ...inputs, traceAuto: false });
    assert.ok(bridge.depart());
    run("VmShown of a run that offers \"Tracé\"");
    bridge.setInputs({ ...inputs, lambda: "50000", speed: 4 });
    assert.ok(bridge.depart());
    bridge.togglePause();
    bridge.stepOnce();
    add("Shown", "a paused live run's VmShown", bridge.shown());
    bridge.togglePause();
    run("a live run's VmShown");
    assert.equal(bridge.dataApply("", 1).result, "taken");
    run("VmShown of loaded data");
    texts("fr, loaded data");
    assert.equal(bridge.setLanguage("en"), true);
    texts("en, loaded data");
    assert.equal(bridge.dataApply("0\n1\n1\n2\n2\n2\n3\n5\n", 0).result, "taken");
    run("VmShown of typed data");
    texts("en, typed data");

    add("RunLink", "VmLinkRead (every parameter)", bridge.readLink([
        ["lambda", "49"], ["n", "1000"], ["graine", "7"], ["trace", "oui"], ["animation", "2"],
        ["de", "40"], ["a", "60"], ["quantile", "0,5"], ["binomiale", "100"],
        ["donnees", "chevaux"], ["vue", "processus"], ["fenetre", "0,5"], ["couleur", "0,3"], ["lang", "en"],
        ["projecteur", "oui"],
    ]));
    add("RunLink", "VmLinkRead (a pupil of a class)", bridge.readLink([
        ["classe", "abc"], ["eleve", "7"], ["eleves", "30"], ["intervalle", "wald"], ["vue", "classe"]]));
    add("RunLink", "VmLinkRead (a table in the link)",
        bridge.readLink([["donnees", "0:109,1:65,2:22,3:3,4:1"]]));
    add("RunLink", "VmLinkRead (nothing)", bridge.readLink([]));
    return answers;
}

// The definition a $ref names.
function Resolved(schema, root) {
    while (schema?.$ref) schema = root.definitions[decodeURIComponent(schema.$ref.replace("#/definitions/", ""))];
    return schema;
}

// Every field path an interface declares ("FormTable.boxes[].bound"), and
// those a value has, walking the schema beside it.
function DeclaredFields(schema, root, path, into, depth = 0) {
    schema = Resolved(schema, root);
    if (!schema || depth > 12) return;
    for (const branch of schema.anyOf ?? []) DeclaredFields(branch, root, path, into, depth + 1);
    if (schema.items) DeclaredFields(schema.items, root, `${path}[]`, into, depth + 1);
    for (const [name, field] of Object.entries(schema.properties ?? {})) {
        into.add(`${path}.${name}`);
        DeclaredFields(field, root, `${path}.${name}`, into, depth + 1);
    }
}
function WrittenFields(schema, root, value, path, into) {
    schema = Resolved(schema, root);
    if (!schema || value === null || typeof value !== "object") return;
    for (const branch of schema.anyOf ?? []) WrittenFields(branch, root, value, path, into);
    if (schema.items && Array.isArray(value))
        for (const item of value) WrittenFields(schema.items, root, item, `${path}[]`, into);
    if (schema.properties && !Array.isArray(value))
        for (const [name, field] of Object.entries(schema.properties))
            if (name in value) {
                into.add(`${path}.${name}`);
                WrittenFields(field, root, value[name], `${path}.${name}`, into);
            }
}

// ajv's complaint in the page's words, without where the text came from.
function Complaint(type, error) {
    const at = `${type} ${error.instancePath || "(the whole text)"}`;
    if (error.keyword === "additionalProperties")
        return `${at} has the field "${error.params.additionalProperty}", which web/src/types.ts does not declare`;
    if (error.keyword === "required")
        return `${at} lacks the field "${error.params.missingProperty}", which web/src/types.ts requires`;
    return `${at} ${error.message} (web/src/types.ts)`;
}

test("every JSON the module writes has the fields of its type in web/src/types.ts, no more, no fewer", async () => {
    const generator = createGenerator({
        path: join(web, "src/types.ts"),
        tsconfig: join(web, "tsconfig.json"),
        skipTypeCheck: true,
        additionalProperties: false,
    });
    const answers = await Answers(await LoadBridge());
    const ajv = new Ajv({ allErrors: true, strict: false });
    // Each complaint with the texts it was found in.
    const found = new Map();
    const declared = new Set();
    const written = new Set();
    const schemas = new Map();
    for (const [type, where, value] of answers) {
        if (!schemas.has(type)) {
            const schema = generator.createSchema(type);
            schemas.set(type, { schema, validate: ajv.compile(schema) });
            DeclaredFields(schema, schema, type, declared);
        }
        const { schema, validate } = schemas.get(type);
        for (const error of validate(value) ? [] : validate.errors) {
            const complaint = Complaint(type, error);
            found.set(complaint, [...(found.get(complaint) ?? []), where]);
        }
        WrittenFields(schema, schema, value, type, written);
    }
    const complaints = [...found].map(([complaint, wheres]) => `${complaint}, in ${wheres.join("; ")}`);
    for (const field of declared)
        if (!written.has(field))
            complaints.push(`${field} is declared in web/src/types.ts, but no JSON the module wrote has it`);
    assert.deepEqual(complaints, []);
});
