// The reference model for solver_vs_cpsat: the same shop as vestra's exact
// solver sees it, as a CP-SAT model with one worker. Bench code only.
//
// Solves each problem file given (JSON, written by solver_vs_cpsat) in turn,
// in one process, so that the WebAssembly is compiled once. For NAME.json it
// writes NAME.out, one item per line: "solution SECONDS QUALITY" for every
// better schedule, "bound SECONDS QUALITY" as the proven bound rises, then
// "final STATUS QUALITY BOUND SECONDS" and "op INDEX MACHINE START END" for
// every operation of the best schedule. QUALITY is the run's score: the sum
// of lateness, or the truncated root of the sum of its squares, always
// computed from the schedule printed. The objective CP-SAT reports with a
// solution may be that of its presolved model, where a part's lateness may
// exceed what the part's end makes it: its schedule then scores better than
// the objective says, and the schedule is what the bench checks.
//
// Every operation is one interval per machine it may use. On a machine whose
// calendar lets it run straight through, its end is start + duration; where
// breaks cut it, the allowed (start, end) pairs come from the calendar walk
// and the machine is held from start to end.
import { readFileSync, writeFileSync } from 'node:fs';
import { CpModel, CpSolver, LinearExpr } from 'or-tools-wasm/cp-sat';

const root = (sum) => Math.trunc(Math.sqrt(sum));

async function solveOne(file) {
  const problem = JSON.parse(readFileSync(file, 'utf8'));
  const quality = (objective) => (problem.linear ? objective : root(objective));
  const model = new CpModel();

  const onMachine = new Map();  // machine slot -> intervals
  const ops = problem.operations.map((op, index) => {
    const start = model.newIntVar(0, 999, `s${index}`);
    const end = model.newIntVar(0, 999, `e${index}`);
    const alternatives = op.alternatives.map((alt, k) => {
      const present = op.alternatives.length === 1 ? model.newConstant(1) : model.newBoolVar(`x${index}_${k}`);
      let interval;
      if (alt.table === undefined) {
        const s = model.newIntVar(alt.from, alt.to, `s${index}_${k}`);
        interval = op.alternatives.length === 1
          ? model.newFixedSizeIntervalVar(s, alt.duration)
          : model.newOptionalFixedSizeIntervalVar(s, alt.duration, present);
        if (op.alternatives.length === 1) {
          model.addEquality(start, s);
          model.addEquality(end, s.plus(alt.duration));
        } else {
          model.add(LinearExpr.sum([start]).minus(s).eq(0)).onlyEnforceIf(present);
          model.add(LinearExpr.sum([end]).minus(s).eq(alt.duration)).onlyEnforceIf(present);
        }
      } else {
        const s = model.newIntVar(0, 999, `s${index}_${k}`);
        const e = model.newIntVar(0, 999, `e${index}_${k}`);
        const held = model.newIntVar(0, 999, `h${index}_${k}`);
        const pairs = alt.table.map(([a, b]) => [a, b]);
        const allowed = model.addAllowedAssignments([s, e], pairs);
        if (op.alternatives.length === 1) {
          interval = model.newIntervalVar(s, held, e);
          model.addEquality(start, s);
          model.addEquality(end, e);
        } else {
          allowed.onlyEnforceIf(present);
          interval = model.newOptionalIntervalVar(s, held, e, present);
          model.add(LinearExpr.sum([start]).minus(s).eq(0)).onlyEnforceIf(present);
          model.add(LinearExpr.sum([end]).minus(e).eq(0)).onlyEnforceIf(present);
        }
      }
      if (!onMachine.has(alt.machine)) onMachine.set(alt.machine, []);
      onMachine.get(alt.machine).push(interval);
      return { machine: alt.machine, present };
    });
    if (alternatives.length > 1) model.addExactlyOne(alternatives.map((a) => a.present));
    return { start, end, alternatives };
  });
  for (const intervals of onMachine.values()) model.addNoOverlap(intervals);

  const costs = [];
  for (const part of problem.parts) {
    for (let c = 1; c < part.chain.length; ++c) {
      model.add(LinearExpr.sum([ops[part.chain[c]].start]).minus(ops[part.chain[c - 1]].end).ge(0));
    }
    if (part.chain.length === 0) continue;
    const late = model.newIntVar(0, 999, 'late');
    model.addMaxEquality(late, [ops[part.chain[part.chain.length - 1]].end.minus(part.due), LinearExpr.constant(0)]);
    if (problem.linear) {
      costs.push(late);
    } else {
      const square = model.newIntVar(0, 999 * 999, 'square');
      model.addMultiplicationEquality(square, [late, late]);
      costs.push(square);
    }
  }
  model.minimize(LinearExpr.sum(costs.length > 0 ? costs : [LinearExpr.constant(0)]));

  // The schedule held in a solution (values by variable index) and its score.
  const scheduleOf = (values) => ops.map((op) => ({
    machine: (op.alternatives.length === 1
      ? op.alternatives[0]
      : op.alternatives.find((a) => Number(values[a.present.index]) !== 0)).machine,
    start: Number(values[op.start.index]),
    end: Number(values[op.end.index]),
  }));
  const scoreOf = (schedule) => {
    let sum = 0;
    for (const part of problem.parts) {
      if (part.chain.length === 0) continue;
      const late = Math.max(0, schedule[part.chain[part.chain.length - 1]].end - part.due);
      sum += problem.linear ? late : late * late;
    }
    return quality(sum);
  };
  let best = null;  // { schedule, quality }
  const offer = (values) => {
    const schedule = scheduleOf(values);
    const score = scoreOf(schedule);
    if (best !== null && score >= best.quality) return false;
    best = { schedule, quality: score };
    return true;
  };

  const lines = [];
  let lastBound = -1;
  // The search log's progress lines ("#Bound 0.52s best:... next:[LOW,HIGH]")
  // carry the time at which the lower bound rose.
  const progress = /^#\S+\s+([\d.]+)s\s+best:\S+\s+next:\[(-?\d+),/;
  const solver = new CpSolver();
  const status = await solver.solve(
    model,
    { numSearchWorkers: 1, maxTimeInSeconds: problem.limit, logSearchProgress: true, logToStdout: false },
    {
      onSolution: (response) => {
        if (offer(response.solution)) lines.push(`solution ${response.wallTime} ${best.quality}`);
      },
      onLog: (message) => {
        const match = progress.exec(message);
        if (match === null) return;
        const bound = quality(Number(match[2]));
        if (bound > lastBound) {
          lastBound = bound;
          lines.push(`bound ${match[1]} ${bound}`);
        }
      },
    },
  );
  const name = solver.statusName(status);
  if (name === 'OPTIMAL' || name === 'FEASIBLE') offer(solver.response().solution);
  const found = best !== null;
  const bound = Math.min(quality(Math.ceil(solver.bestObjectiveBound() - 1e-6)), found ? best.quality : Infinity);
  lines.push(`final ${name} ${found ? best.quality : -1} ${bound} ${solver.wallTime}`);
  if (found) {
    best.schedule.forEach((op, index) => lines.push(`op ${index} ${op.machine} ${op.start} ${op.end}`));
  }
  writeFileSync(file.replace(/\.json$/, '.out'), lines.join('\n') + '\n');
  process.stdout.write(`${file}: ${lines[lines.length - 1 - (found ? ops.length : 0)]}\n`);
}

for (const file of process.argv.slice(2)) await solveOne(file);
